#include "layouts/modelos/ModelosEmbutidos.h"

#include <QtGlobal>

const ConjuntoModelos& ModelosEmbutidos::conjunto()
{
    static const ConjuntoModelos modelos = [] {
        ConjuntoModelos c;
        // Their barcode boxes are checked by the tests; the type list is also read where no fonts can be
        // (a process without a GUI application).
        c.carregarPasta(kPasta, LeitorModelo::Conferencia::SemMedirCodigos);
        // Checked by the tests; a build that breaks one must not stop the program, only lose that model.
        for (const QString& e : c.erros())
            qWarning("%s", qPrintable(e));
        return c;
    }();
    return modelos;
}
