#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <optional>

class FbConnection;
class QLabel;
class QPushButton;

// The logo area of "Configuração": the logo view imgLogo and its placeholder imgSem_Logo (exactly one of
// the two visible) and the buttons that choose and remove the logo. A chosen logo is written to the
// configuration row at once.
class PainelLogo : public QWidget
{
    Q_OBJECT

public:
    explicit PainelLogo(QWidget* parent = nullptr);

    // The connection the chosen logo is written through; null until start-up opened it.
    void definirConexao(FbConnection* conexao) { m_conexao = conexao; }

    QPushButton* btnSelecionaLogo() const { return m_btnSelecionaLogo; }
    QPushButton* btnRemoverLogo() const { return m_btnRemoverLogo; }

    // Shows the stored logo (nullopt: the column is null).
    void CarregaLogo(const std::optional<QByteArray>& bytes);

    // The logo shown, null while the placeholder shows.
    QImage imagemLogo() const { return m_temLogo ? m_imagem : QImage(); }
    bool temLogo() const { return m_temLogo; }

    void btnSelecionaLogoClick();
    void btnRemoverLogoClick();

signals:
    // The logo was written to the configuration row.
    void logoGravada(const QByteArray& bytes);
    // Another logo, or the placeholder, shows.
    void logoMostrado();

private:
    void mostrar(const QImage& imagem);
    void mostrarMarcador();

    FbConnection* m_conexao = nullptr;
    QLabel* m_imgLogo = nullptr;
    QLabel* m_imgSem_Logo = nullptr;
    QPushButton* m_btnSelecionaLogo = nullptr;
    QPushButton* m_btnRemoverLogo = nullptr;
    QPixmap m_marcador;
    QImage m_imagem;
    bool m_temLogo = false;
};
