#pragma once

#include <QString>

// The text without the characters of code 0 to 32 (blanks and control characters) at either end: the
// trimming every typed or stored value gets before it is compared, printed or checked.
QString Aparar(const QString& texto);
