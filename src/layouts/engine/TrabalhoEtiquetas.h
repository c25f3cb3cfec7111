#pragma once

#include "labels/LinhasImpressao.h"
#include "layouts/engine/DestinoImpressao.h"
#include "layouts/engine/LayoutEtiqueta.h"

#include <QDate>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
struct DefinicaoLayout;

// What one generation prints, fixed when it is made: the layout with its visibility and pictures as
// the dispatch left them (and the window's pictures of that moment), the rows and the date. Nothing
// the window or a later generation does reaches it, so a preview prints what it showed however long
// it stays open. Copies share the same unchangeable state.
// A job of several records is made of parts, one per record, each with the layout object prepared for
// that record (its own picture); their labels follow one another on the same pages.
class TrabalhoEtiquetas
{
public:
    struct Parte
    {
        LayoutEtiqueta layout;
        LinhasImpressao linhas;
    };

    // tipo: the label type the job was generated for, as messages name it.
    TrabalhoEtiquetas(const LayoutEtiqueta& layout, LinhasImpressao linhas, const QDate& hoje,
                      const QString& tipo = {});
    // Parts of one layout definition, at least one.
    TrabalhoEtiquetas(const std::vector<Parte>& partes, const QDate& hoje, const QString& tipo = {});

    const DefinicaoLayout& definicao() const;
    // Every label of the job, the parts' one after another.
    const LinhasImpressao& linhas() const;
    QDate hoje() const;
    QString tipo() const;
    int paginas() const;
    // The pictures it keeps, each once however many labels draw it.
    QList<QImage> imagens() const;

    // Page numbers count from 0. destino: the printer the pages are drawn for.
    void desenharPagina(QPainter& painter, int pagina, const DestinoImpressao& destino = {}) const;
    // Every page onto a paged device; progresso as the renderer's.
    void imprimir(QPagedPaintDevice& dispositivo, const DestinoImpressao& destino = {},
                  const std::function<bool(int feitas, int total)>& progresso = {}) const;

private:
    struct Estado;
    std::shared_ptr<const Estado> m_estado;
};
