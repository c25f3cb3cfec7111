#include "printing/ArquivoRaw.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

bool ArquivoRaw::semEspaco(QFileDevice::FileError erro, const QString& pasta)
{
    // Less room than a block of the toolkit's write buffer.
    constexpr qint64 kFolga = 16 * 1024;
    return erro == QFileDevice::ResourceError ||
           (erro == QFileDevice::WriteError && QStorageInfo(pasta).bytesAvailable() < kFolga);
}

void ArquivoRaw::falhou(const QFileDevice& arquivo, const QString& pasta)
{
    // A failed commit may leave no error of its own.
    m_erro = arquivo.error() == QFileDevice::NoError ? QFileDevice::WriteError : arquivo.error();
    m_semEspaco = semEspaco(m_erro, pasta);
}

bool ArquivoRaw::enviar(const QString& arquivo, const QByteArray& dados)
{
    bool entregue = false;
    return enviarEmPartes(arquivo, [&](QByteArray& parte) {
        if (entregue)
            return false;
        parte = dados;
        entregue = true;
        return true;
    });
}

bool ArquivoRaw::enviarEmPartes(const QString& arquivo, const ProximaParte& proxima)
{
    m_erro = QFileDevice::NoError;
    m_semEspaco = false;
    const QString pasta = QFileInfo(arquivo).absolutePath();
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly)) {
        falhou(saida, pasta);
        return false;
    }
    QByteArray parte;
    for (;;) {
        parte.clear();
        const bool mais = proxima(parte);
        if (!mais && !parte.isEmpty()) { // stopped
            saida.cancelWriting();
            return false;
        }
        if (saida.write(parte) != parte.size()) {
            falhou(saida, pasta);
            saida.cancelWriting();
            return false;
        }
        if (!mais)
            break;
    }
    // The last bytes reach the disk before the check, so that a failure is seen with its cause.
    if (!saida.flush()) {
        falhou(saida, pasta);
        saida.cancelWriting();
        return false;
    }
    if (!saida.commit()) {
        falhou(saida, pasta);
        return false;
    }
    return true;
}
