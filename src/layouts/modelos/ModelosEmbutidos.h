#pragma once

#include "layouts/modelos/ConjuntoModelos.h"

// The program's own models, compiled into it (the same files are installed under share/rotulim/modelos
// for the user to read and copy): the compiled-in copy is the one used, so an installed file that was
// changed or lost changes no built-in type.
namespace ModelosEmbutidos {

// Read once, on first use; never changed afterwards.
const ConjuntoModelos& conjunto();
// Where they are inside the program.
inline const QString kPasta = QStringLiteral(":/modelos");

} // namespace ModelosEmbutidos
