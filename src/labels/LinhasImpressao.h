#pragma once

#include "labels/LinhaImpressao.h"

#include <QVector>
#include <initializer_list>
#include <iterator>

// The labels of one generation, in print order, as runs of equal labels: each row once with how many
// labels carry it. Memory follows the number of sizes, not the number of labels. Read like a list of
// labels: size(), [i] and iteration give every label.
class LinhasImpressao
{
public:
    struct Grupo
    {
        LinhaImpressao linha;
        qsizetype quantidade = 0;
    };

    LinhasImpressao() = default;
    // One label per row, in order.
    LinhasImpressao(const QVector<LinhaImpressao>& linhas); // NOLINT: a list of labels is one of these
    LinhasImpressao(std::initializer_list<LinhaImpressao> linhas)
        : LinhasImpressao(QVector<LinhaImpressao>(linhas))
    {
    }

    // quantidade labels more of linha; nothing for zero or less.
    void acrescentar(LinhaImpressao linha, qsizetype quantidade = 1);
    void clear();

    qsizetype size() const { return m_total; }
    bool isEmpty() const { return m_total == 0; }
    // The row of label i (0 <= i < size()).
    const LinhaImpressao& operator[](qsizetype i) const;
    const LinhaImpressao& at(qsizetype i) const { return (*this)[i]; }
    const QVector<Grupo>& grupos() const { return m_grupos; }

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = LinhaImpressao;
        using difference_type = std::ptrdiff_t;
        using pointer = const LinhaImpressao*;
        using reference = const LinhaImpressao&;

        const_iterator() = default;
        const_iterator(const QVector<Grupo>* grupos, qsizetype grupo, qsizetype dentro)
            : m_grupos(grupos), m_grupo(grupo), m_dentro(dentro)
        {
        }
        reference operator*() const { return (*m_grupos)[m_grupo].linha; }
        pointer operator->() const { return &(*m_grupos)[m_grupo].linha; }
        const_iterator& operator++()
        {
            if (++m_dentro >= (*m_grupos)[m_grupo].quantidade) {
                ++m_grupo;
                m_dentro = 0;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator antes = *this;
            ++*this;
            return antes;
        }
        bool operator==(const const_iterator& o) const
        {
            return m_grupo == o.m_grupo && m_dentro == o.m_dentro;
        }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        const QVector<Grupo>* m_grupos = nullptr;
        qsizetype m_grupo = 0;
        qsizetype m_dentro = 0;
    };
    const_iterator begin() const { return {&m_grupos, 0, 0}; }
    const_iterator end() const { return {&m_grupos, m_grupos.size(), 0}; }

private:
    QVector<Grupo> m_grupos;
    QVector<qsizetype> m_inicios; // the index of each group's first label
    qsizetype m_total = 0;
};
