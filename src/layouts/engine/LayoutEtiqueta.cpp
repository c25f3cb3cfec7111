/*
 * Keeps a layout definition together with overrides set by name: pictures and texts go into hashes
 * keyed by the upper-cased name, while visibility is written straight into the definition's
 * elements. antesDaBanda refills, for one row, each template element's text and each
 * window-product image element's picture, and the renderer then reads them by name. congelado
 * copies everything and swaps the picture source for a snapshot.
 */
#include "layouts/engine/LayoutEtiqueta.h"

#include "data/Aparar.h"

#include <QRegularExpression>

LayoutEtiqueta::LayoutEtiqueta(DefinicaoLayout definicao) : m_definicao(std::move(definicao)) {}

LayoutEtiqueta::~LayoutEtiqueta() = default;

Elemento* LayoutEtiqueta::procurar(const QString& nome)
{
    // Linear scan; when names differ only by case, the first element in definition order wins.
    for (Elemento& e : m_definicao.elementos)
        if (e.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

const Elemento* LayoutEtiqueta::elemento(const QString& nome) const
{
    // The cast only lets the lookup be reused; callers still receive a const pointer.
    return const_cast<LayoutEtiqueta*>(this)->procurar(nome);
}

void LayoutEtiqueta::definirVisivel(const QString& nome, bool visivel)
{
    if (Elemento* e = procurar(nome))
        e->visivel = visivel;
}

void LayoutEtiqueta::definirImagem(const QString& nome, const QImage& imagem)
{
    // Removing rather than storing a null image makes imagem() return a null QImage for that name
    // again.
    if (imagem.isNull())
        m_imagens.remove(nome.toUpper());
    else
        m_imagens.insert(nome.toUpper(), imagem);
}

QImage LayoutEtiqueta::imagem(const QString& nome) const
{
    return m_imagens.value(nome.toUpper());
}

QList<QImage> LayoutEtiqueta::imagens() const
{
    QList<QImage> todas = m_imagens.values();
    const ImagensJanela janela = imagensJanela();
    for (const QImage& i : {janela.produto, janela.logo})
        if (!i.isNull())
            todas << i;
    return todas;
}

void LayoutEtiqueta::definirTexto(const QString& nome, const QString& texto)
{
    m_textos.insert(nome.toUpper(), texto);
}

QString LayoutEtiqueta::texto(const QString& nome) const
{
    return m_textos.value(nome.toUpper());
}

void LayoutEtiqueta::antesDaBanda(const LinhaImpressao& linha)
{
    for (const Elemento& e : m_definicao.elementos) {
        if (!e.modeloTexto.isEmpty())
            definirTexto(e.nome, textoDoModelo(e.modeloTexto, linha));
        if (e.tipo == TipoElemento::Imagem && e.origemImagem == OrigemImagem::ProdutoDaJanela) {
            const ImagensJanela imagens = imagensJanela();
            definirImagem(e.nome, imagens.comImagem ? imagens.produto : QImage());
        }
    }
}

QString LayoutEtiqueta::textoDoModelo(const QString& modelo, const LinhaImpressao& linha)
{
    // Only letters and underscores form a marker, so "{1}" or "{A B}" stays literal text.
    static const QRegularExpression marcador(QStringLiteral("\\{([A-Za-z_]+)\\}"));
    QString texto;
    qsizetype desde = 0;
    for (auto it = marcador.globalMatch(modelo); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Text between markers is copied verbatim; only the column value goes through Aparar.
        texto += modelo.mid(desde, m.capturedStart() - desde) + Aparar(linha.valor(m.captured(1)));
        desde = m.capturedEnd();
    }
    return texto + modelo.mid(desde);
}

LayoutEtiqueta LayoutEtiqueta::congelado() const
{
    LayoutEtiqueta copia(*this);
    // The window's pictures are read once here, so later changes in the window never reach the
    // copy.
    copia.m_fonteImagens = [imagens = imagensJanela()] { return imagens; };
    return copia;
}
