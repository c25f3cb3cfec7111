#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a model file as its reader takes them. Only a regular file is read: a pipe is never opened
// (opening one waits for a writer), a device or a folder never read, and a link is followed only to a
// regular file inside the link's own folder. Nothing of more than LimitesModelo::kBytes is read, and never
// more than one byte past that, whatever the file grows to meanwhile.
namespace ArquivoModelo {

struct Lido
{
    QByteArray texto;
    QString erro; // why nothing was read, in the reader's words (the file is named by whoever reports it)
    bool ok() const { return erro.isEmpty(); }
};

Lido ler(const QString& caminho);

} // namespace ArquivoModelo
