#pragma once

#include <QFileDevice>
#include <QString>

// What the command checks of its output before any barcode number is issued, and the Portuguese words
// for what went wrong writing it. Each refusal is an ErroComando with the output's exit code.
namespace ConferenciaSaida {

// A file to be written (--pdf, --zpl): not a folder, and its folder writable or creatable.
void arquivo(const QString& caminho);
// The folder of the PNG pages: a folder (or creatable), writable, and holding no pages of another job.
void pastaPaginas(const QString& pasta);
// A folder that must take a file now (the spooler's copy of the pages).
void pasta(const QString& pasta);

// The folder, or the nearest one above it that exists: where the missing ones would be created.
QString pastaExistente(const QString& pasta);
// Removes the folders from pasta up to (not including) existente, those that are empty: what making
// pasta created when existente was the nearest one that existed.
void desfazerPastas(const QString& pasta, const QString& existente);

// ": não há espaço livre no disco" and the like, to follow a sentence; empty when there is nothing to add.
QString motivo(QFileDevice::FileError erro, bool semEspaco);

} // namespace ConferenciaSaida
