#pragma once

#include "labels/LinhaImpressao.h"
#include "layouts/ImagensJanela.h"
#include "layouts/engine/DefinicaoLayout.h"

#include <QHash>
#include <QImage>
#include <functional>

// A layout object: its definition plus what the dispatch set on it (which elements show, the pictures
// of its image elements). Created on first use and kept; each dispatch sets every element it names.
// Copies are independent values; congelado() also cuts the link to the window's pictures.
class LayoutEtiqueta
{
public:
    explicit LayoutEtiqueta(DefinicaoLayout definicao);
    virtual ~LayoutEtiqueta();

    const DefinicaoLayout& definicao() const { return m_definicao; }

    const Elemento* elemento(const QString& nome) const; // case-insensitive; null when absent
    void definirVisivel(const QString& nome, bool visivel);
    // A null image empties the element.
    void definirImagem(const QString& nome, const QImage& imagem);
    QImage imagem(const QString& nome) const;
    // Every picture it holds: its elements' and the window's it reads while printing.
    QList<QImage> imagens() const;
    void definirTexto(const QString& nome, const QString& texto);
    QString texto(const QString& nome) const;

    // Runs before the band of each row is drawn: the elements whose content follows the row get it.
    void antesDaBanda(const LinhaImpressao& linha);
    // The template with every {COLUMN} replaced by the row's value of that column, trimmed.
    static QString textoDoModelo(const QString& modelo, const LinhaImpressao& linha);

    // Where layouts that read the main window's pictures while printing find them.
    void definirFonteImagens(std::function<ImagensJanela()> fonte) { m_fonteImagens = std::move(fonte); }
    ImagensJanela imagensJanela() const { return m_fonteImagens ? m_fonteImagens() : ImagensJanela{}; }

    // A copy that reads the window's pictures as they are now, never again: what a job prints.
    LayoutEtiqueta congelado() const;

private:
    Elemento* procurar(const QString& nome);

    DefinicaoLayout m_definicao;
    QHash<QString, QImage> m_imagens; // by upper-cased name
    QHash<QString, QString> m_textos;
    std::function<ImagensJanela()> m_fonteImagens;
};
