/*
 * Freezes a print job's layouts, rows, date and type into one shared, unchangeable state, and
 * draws or prints its pages from it. The constructor flattens every part's row groups into one
 * list of labels and records where each part ends. While a page is drawn, each label index is
 * mapped back to its part's layout. Pages are laid out with the first layout's definition.
 */
#include "layouts/engine/TrabalhoEtiquetas.h"

#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/Renderizador.h"

#include <QSet>
#include <algorithm>
#include <map>

struct TrabalhoEtiquetas::Estado
{
    std::vector<LayoutEtiqueta> layouts; // one per part, frozen
    // The ends are cumulative: parts of 3 and 5 labels give {3, 8}.
    QVector<qsizetype> fins;             // the index after each part's last label
    LinhasImpressao linhas;
    QDate hoje;
    QString tipo;
};

TrabalhoEtiquetas::TrabalhoEtiquetas(const LayoutEtiqueta& layout, LinhasImpressao linhas, const QDate& hoje,
                                     const QString& tipo)
    : TrabalhoEtiquetas(std::vector<Parte>{{layout, std::move(linhas)}}, hoje, tipo)
{
}

TrabalhoEtiquetas::TrabalhoEtiquetas(const std::vector<Parte>& partes, const QDate& hoje, const QString& tipo)
{
    // At least one part is required, because definicao reads the first layout.
    Q_ASSERT(!partes.empty());
    auto estado = std::make_shared<Estado>();
    for (const Parte& parte : partes) {
        estado->layouts.push_back(parte.layout.congelado());
        for (const LinhasImpressao::Grupo& g : parte.linhas.grupos())
            estado->linhas.acrescentar(g.linha, g.quantidade);
        estado->fins.append(estado->linhas.size());
    }
    estado->hoje = hoje;
    estado->tipo = tipo;
    m_estado = std::move(estado);
}

const DefinicaoLayout& TrabalhoEtiquetas::definicao() const
{
    return m_estado->layouts.front().definicao();
}

const LinhasImpressao& TrabalhoEtiquetas::linhas() const
{
    return m_estado->linhas;
}

QDate TrabalhoEtiquetas::hoje() const
{
    return m_estado->hoje;
}

QString TrabalhoEtiquetas::tipo() const
{
    return m_estado->tipo;
}

int TrabalhoEtiquetas::paginas() const
{
    return Renderizador::paginas(definicao(), m_estado->linhas.size());
}

QList<QImage> TrabalhoEtiquetas::imagens() const
{
    QList<QImage> unicas;
    QSet<qint64> vistas;
    for (const LayoutEtiqueta& layout : m_estado->layouts)
        for (const QImage& i : layout.imagens())
            if (!vistas.contains(i.cacheKey())) {
                vistas.insert(i.cacheKey());
                unicas << i;
            }
    return unicas;
}

// Layouts with per-row content change their own texts while drawing: each drawing works on copies, made
// for the parts the page reaches.
void TrabalhoEtiquetas::desenharPagina(QPainter& painter, int pagina, const DestinoImpressao& destino) const
{
    const Estado& e = *m_estado;
    std::map<qsizetype, LayoutEtiqueta> copias;
    const auto layoutDe = [&](qsizetype indice) -> LayoutEtiqueta& {
        // upper_bound finds the first end beyond the index. With fins {3, 8}, index 2 gives part
        // 0, and indices 3 and 7 give part 1.
        const qsizetype parte = std::upper_bound(e.fins.begin(), e.fins.end(), indice) - e.fins.begin();
        auto it = copias.find(parte);
        // A part's copy is made the first time the page reaches it and is dropped when this call
        // returns. The frozen layouts stay unchanged, and one page's changes do not reach the
        // next.
        if (it == copias.end())
            it = copias.emplace(parte, e.layouts[size_t(parte)]).first;
        return it->second;
    };
    Renderizador::desenharPagina(painter, definicao(), layoutDe, e.linhas, pagina, e.hoje, destino);
}

void TrabalhoEtiquetas::imprimir(QPagedPaintDevice& dispositivo, const DestinoImpressao& destino,
                                 const std::function<bool(int, int)>& progresso) const
{
    // destino is captured by reference, which holds because the callback runs only within this
    // call.
    Renderizador::imprimir(
        dispositivo, definicao(), paginas(),
        [&](QPainter& p, int pagina) { desenharPagina(p, pagina, destino); }, progresso);
}
