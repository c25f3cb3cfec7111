#pragma once

#include "printing/ImpressoraRaw.h"

#include <QFileDevice>

// A raw job written to a file instead of a printer: the name given as the printer is the file's. The
// parts go to a temporary file beside it as they come, and it takes the file's name only when every part
// was written; on any failure or stop nothing is left and the file keeps what it had.
class ArquivoRaw : public ImpressoraRaw
{
public:
    bool enviar(const QString& arquivo, const QByteArray& dados) override;
    bool enviarEmPartes(const QString& arquivo, const ProximaParte& proxima) override;

    // Why the last job was not written; NoError when it was, or when it was stopped.
    QFileDevice::FileError erro() const { return m_erro; }
    // The last job failed for want of room on its disk.
    bool semEspaco() const { return m_semEspaco; }

    // Whether a write to a file in pasta failed with erro because the disk is full. Asked while the
    // failed file still holds its blocks: the toolkit reports a write cut short by a full disk as a plain
    // write error, so the disk's free room tells.
    static bool semEspaco(QFileDevice::FileError erro, const QString& pasta);

private:
    void falhou(const QFileDevice& arquivo, const QString& pasta);

    QFileDevice::FileError m_erro = QFileDevice::NoError;
    bool m_semEspaco = false;
};
