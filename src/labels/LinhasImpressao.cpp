/*
 * Stores labels as runs. Each run sits in m_grupos, its first label index in m_inicios, and the
 * label count in m_total, so indexing is a binary search over the starts.
 */
#include "labels/LinhasImpressao.h"

#include <algorithm>

LinhasImpressao::LinhasImpressao(const QVector<LinhaImpressao>& linhas)
{
    for (const LinhaImpressao& l : linhas)
        acrescentar(l);
}

void LinhasImpressao::acrescentar(LinhaImpressao linha, qsizetype quantidade)
{
    // Skipping empty runs keeps the starts strictly increasing, so the search in operator[] never
    // lands on a run with no labels.
    if (quantidade <= 0)
        return;
    m_inicios.append(m_total);
    m_grupos.append({std::move(linha), quantidade});
    m_total += quantidade;
}

void LinhasImpressao::clear()
{
    m_grupos.clear();
    m_inicios.clear();
    m_total = 0;
}

const LinhaImpressao& LinhasImpressao::operator[](qsizetype i) const
{
    // The last group that starts at or before i.
    const auto depois = std::upper_bound(m_inicios.begin(), m_inicios.end(), i);
    // Example: runs of 3 and 2 labels give starts {0, 3}. For i = 4, upper_bound finds nothing
    // above, so it ends at 2 and 2 - 1 = 1. For i = 0 it finds 3, so 1 - 1 = 0.
    return m_grupos[std::distance(m_inicios.begin(), depois) - 1].linha;
}
