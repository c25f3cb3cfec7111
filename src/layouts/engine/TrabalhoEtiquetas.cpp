#include "layouts/engine/TrabalhoEtiquetas.h"

#include "layouts/engine/LayoutEtiqueta.h"
#include "layouts/engine/Renderizador.h"

struct TrabalhoEtiquetas::Estado
{
    LayoutEtiqueta layout;
    LinhasImpressao linhas;
    QDate hoje;
    QString tipo;
};

TrabalhoEtiquetas::TrabalhoEtiquetas(const LayoutEtiqueta& layout, LinhasImpressao linhas,
                                     const QDate& hoje, const QString& tipo)
    : m_estado(std::make_shared<const Estado>(Estado{layout.congelado(), std::move(linhas), hoje, tipo}))
{
}

const DefinicaoLayout& TrabalhoEtiquetas::definicao() const
{
    return m_estado->layout.definicao();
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
    return Renderizador::paginas(definicao(), int(m_estado->linhas.size()));
}

// Layouts with per-row content change their own texts while drawing: each drawing works on a copy.
void TrabalhoEtiquetas::desenharPagina(QPainter& painter, int pagina, const DestinoImpressao& destino) const
{
    LayoutEtiqueta layout = m_estado->layout;
    Renderizador::desenharPagina(painter, layout, m_estado->linhas, pagina, m_estado->hoje, destino);
}

void TrabalhoEtiquetas::imprimir(QPagedPaintDevice& dispositivo, const DestinoImpressao& destino,
                                 const std::function<bool(int, int)>& progresso) const
{
    LayoutEtiqueta layout = m_estado->layout;
    Renderizador::imprimir(dispositivo, layout, m_estado->linhas, m_estado->hoje, destino, progresso);
}
