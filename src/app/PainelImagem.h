#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

// The product picture area of "Detalhes": the picture view img_produto and its placeholder sem_imagem
// (exactly one of the two visible), the image option cbbImagem and the buttons that choose and remove
// the picture. The chosen bytes go to the record through the signals; they are stored with "Salvar".
class PainelImagem : public QWidget
{
    Q_OBJECT

public:
    explicit PainelImagem(QWidget* parent = nullptr);

    QComboBox* cbbImagem() const { return m_cbbImagem; }
    QPushButton* btnSelecionaImagem() const { return m_btnSelecionaImagem; }
    QPushButton* btnRemoverImagem() const { return m_btnRemoverImagem; }

    // Shows a stored picture (nullopt: the column is null). A picture that none of the decoders reads
    // is reported; the view then holds the placeholder's drawing and no picture for the labels.
    void CarregaFoto(const std::optional<QByteArray>& bytes);
    // A record without picture: the placeholder shows.
    void mostrarMarcador();
    // The ZEBRA label types print no product picture: the whole area hides while one is chosen.
    void ocultarArea(bool ocultar);
    // LOGO of the record: "N" is "Sem imagem", anything else (null included) "Com imagem".
    void selecionarOpcao(const QVariant& logo);

    // The picture shown, null when the placeholder shows.
    QImage imagemProduto() const { return m_temImagem ? m_imagem : QImage(); }
    bool temImagem() const { return m_temImagem; }
    bool comImagem() const;

    void btnSelecionaImagemClick();
    void btnRemoverImagemClick();

signals:
    void imagemEscolhida(const QByteArray& bytes);
    void imagemRemovida();
    // What the area shows changed: another picture, the placeholder, or the area hidden or shown.
    void imagemMostrada();

private:
    void mostrarImagem(const QImage& imagem);
    void aplicarVisibilidade();

    QLabel* m_img_produto = nullptr;
    QLabel* m_sem_imagem = nullptr;
    QComboBox* m_cbbImagem = nullptr;
    QPushButton* m_btnSelecionaImagem = nullptr;
    QPushButton* m_btnRemoverImagem = nullptr;
    QPixmap m_marcador;
    QImage m_imagem;
    bool m_temImagem = false;
    bool m_areaOculta = false;
};
