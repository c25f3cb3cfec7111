#pragma once

#include <QByteArray>
#include <QString>

// A printer that takes a document of raw bytes, passed to the device unchanged.
class ImpressoraRaw
{
public:
    virtual ~ImpressoraRaw() = default;
    // One document "ZPL Job" holding all the bytes; true only when every byte was accepted.
    virtual bool enviar(const QString& impressora, const QByteArray& dados) = 0;
};
