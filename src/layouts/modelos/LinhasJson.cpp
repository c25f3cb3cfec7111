/*
 * Maps each member and array item of a valid JSON text to its line by path, with one hand-written
 * walk done only on the first question. Percurso holds the position and the line count; valor
 * records a value's line and steps over it, recursing into objects and arrays with dotted and
 * indexed paths. LinhasJson keeps the map in a mutable optional, and linha climbs from an absent
 * path to its nearest enclosing one.
 */
#include "layouts/modelos/LinhasJson.h"

namespace {

// One walk over the text, recording each value's line under its path.
class Percurso
{
public:
    Percurso(const QByteArray& texto, QHash<QString, int>& linhas) : m_texto(texto), m_linhas(linhas)
    {
        espacos();
        valor(QString());
    }

private:
    void espacos()
    {
        while (m_pos < m_texto.size()) {
            const char c = m_texto[m_pos];
            if (c == '\n')
                ++m_linha;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++m_pos;
        }
    }

    QString cadeiaLida()
    {
        const qsizetype inicio = ++m_pos; // past the opening quote
        while (m_pos < m_texto.size() && m_texto[m_pos] != '"')
            m_pos += m_texto[m_pos] == '\\' ? 2 : 1;
        const QString s = QString::fromUtf8(m_texto.mid(inicio, m_pos - inicio));
        ++m_pos;
        return s;
    }

    // Records the value's line under its path and steps over it (the text is known to be valid JSON).
    void valor(const QString& caminho)
    {
        if (m_pos >= m_texto.size())
            return;
        m_linhas.insert(caminho, m_linha);
        const char c = m_texto[m_pos];
        if (c == '{') {
            ++m_pos;
            espacos();
            while (m_pos < m_texto.size() && m_texto[m_pos] != '}') {
                const int linhaChave = m_linha;
                const QString chave = cadeiaLida();
                espacos();
                ++m_pos; // ':'
                espacos();
                const QString filho = caminho.isEmpty() ? chave : caminho + QLatin1Char('.') + chave;
                valor(filho);
                m_linhas.insert(filho, linhaChave);
                seguinte();
            }
            ++m_pos;
        } else if (c == '[') {
            ++m_pos;
            espacos();
            for (int i = 0; m_pos < m_texto.size() && m_texto[m_pos] != ']'; ++i) {
                valor(caminho + QStringLiteral("[%1]").arg(i));
                seguinte();
            }
            ++m_pos;
        } else if (c == '"') {
            cadeiaLida();
        } else {
            // Numbers, true, false and null end at the next delimiter or space.
            while (m_pos < m_texto.size() && !QByteArrayView(",]} \t\r\n").contains(m_texto[m_pos]))
                ++m_pos;
        }
    }

    // Past the spaces and the comma after a member or an item.
    void seguinte()
    {
        espacos();
        if (m_pos < m_texto.size() && m_texto[m_pos] == ',') {
            ++m_pos;
            espacos();
        }
    }

    const QByteArray& m_texto;
    QHash<QString, int>& m_linhas;
    qsizetype m_pos = 0;
    int m_linha = 1;
};

} // namespace

LinhasJson::LinhasJson(const QByteArray& texto) : m_texto(texto) {}

const QHash<QString, int>& LinhasJson::linhas() const
{
    if (!m_linhas) {
        m_linhas.emplace();
        // The whole walk runs in the constructor of this temporary.
        Percurso(m_texto, *m_linhas);
    }
    return *m_linhas;
}

int LinhasJson::linha(const QString& caminho) const
{
    const QHash<QString, int>& linhas = this->linhas();
    QString c = caminho;
    for (;;) {
        const auto it = linhas.find(c);
        if (it != linhas.end())
            return *it;
        if (c.isEmpty())
            return 0;
        // Cuts the last segment: "elementos[3].caixa.x" tries "elementos[3].caixa", then
        // "elementos[3]", "elementos" and the root path, which only an empty or blank text leaves
        // unrecorded.
        const qsizetype corte = std::max(c.lastIndexOf(QLatin1Char('.')), c.lastIndexOf(QLatin1Char('[')));
        c.truncate(std::max<qsizetype>(corte, 0));
    }
}

int LinhasJson::linhaDoDeslocamento(const QByteArray& texto, qsizetype deslocamento)
{
    return int(texto.left(deslocamento).count('\n')) + 1;
}
