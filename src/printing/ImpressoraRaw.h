#pragma once

#include "printing/SituacaoFila.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

// A printer that takes a document of raw bytes, passed to the device unchanged.
class ImpressoraRaw
{
public:
    virtual ~ImpressoraRaw() = default;
    // One document "ZPL Job" holding all the bytes; true only when every byte was accepted.
    virtual bool enviar(const QString& impressora, const QByteArray& dados) = 0;

    // The same document given in parts: proxima fills the next part and returns true, or returns false
    // with an empty part at the end, or false with a part left in it to stop (a cancel: nothing of the
    // job reaches the printer). True only when every part was accepted and nothing was stopped. By default
    // the parts are gathered and sent in one go.
    using ProximaParte = std::function<bool(QByteArray& parte)>;
    virtual bool enviarEmPartes(const QString& impressora, const ProximaParte& proxima);

    // False only when the printer is known not to be installed. By default the system's printer list.
    virtual bool existe(const QString& impressora);
    // Whether the printer takes a job now, asked before anything is issued for one. By default what
    // existe() says.
    virtual SituacaoFila situacao(const QString& impressora);
    // Why the last send or check failed, as the spooler put it; empty when there is nothing to add.
    virtual QString motivoDaFalha() const { return {}; }

    // A flag another thread may set: a send or check under way then stops as soon as it can, and a job
    // not yet whole never reaches the printer.
    void definirInterrupcao(const std::atomic<bool>* parar) { m_parar = parar; }

protected:
    bool interrompido() const { return m_parar && m_parar->load(); }

private:
    const std::atomic<bool>* m_parar = nullptr;
};
