#pragma once

#include <QString>
#include <QStringList>

// The application's message and question dialog: heading, body (CR LF breaks lines), one button per
// caption in order and an icon by kind (0 information, 1 warning, 2 error, 3 question, other
// information). Modal; returns the index of the pressed button, or -1 when the dialog cannot be shown.
int ExibirMensagem(const QString& titulo, const QString& texto, const QStringList& botoes, int tipo);
