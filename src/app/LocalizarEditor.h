#pragma once

#include <QString>

class QWidget;

// The child widget of janela whose object name equals nome without regard to letter case
// ("edtQUNICO" finds edtQUnico); null when there is none.
QWidget* localizarEditor(QWidget* janela, const QString& nome);
