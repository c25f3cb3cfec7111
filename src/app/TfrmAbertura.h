#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QMovie;

// The splash window shown while the application starts. When shown, it starts the worker that, after
// the wait, closes it and shows the main window.
class TfrmAbertura : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kEsperaPadraoMs = 5000;

    // principal: the window to show after the wait. The animation is read from arquivoAnimacao().
    explicit TfrmAbertura(QWidget* principal, int esperaMs = kEsperaPadraoMs, QWidget* parent = nullptr);

    // The splash animation: the settings folder's own copy first, then the installed one in
    // <prefix>/share/rotulim beside the program's bin/ folder. Empty when neither exists.
    static QString arquivoAnimacao(const QString& pastaConfiguracao, const QString& pastaPrograma);

    // Null when the animation file is missing or unreadable.
    QMovie* animacao() const { return m_animacao; }

public slots:
    // On the GUI thread: hide and close the splash, show the main window and bring it to the front.
    void entregarJanelaPrincipal();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void FormShow();
    QLabel* criarTexto(const QString& nome, const QString& texto, int pixels, QRect geometria);

    QPointer<QWidget> m_principal;
    int m_esperaMs;
    bool m_iniciada = false;
    QMovie* m_animacao = nullptr;
};
