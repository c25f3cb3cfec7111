#pragma once

#include "printing/ImpressoraRaw.h"

#include <QList>
#include <QPair>
#include <functional>

class QPageSize;

// Jobs through the CUPS spooler: the queue is asked first, then the job goes as one print request whose
// document is written as it comes. Every request goes over a connection of its own whose waits are
// bounded, so a spooler that stops answering ends the send with an error instead of holding the caller,
// and an interruption is seen within a fraction of a second. The spooler makes a job only of a request it
// received whole: a send that is stopped or fails part-way just closes its connection, and no job, not
// even an empty one, is left behind, whether the spooler answers or not. Once the last byte is out the
// job is the spooler's: a stop then no longer cuts the wait for its answer. A printer named
// "fila/instância" is that queue with the instance's saved options.
class ImpressoraCups : public ImpressoraRaw
{
public:
    using Opcoes = QList<QPair<QByteArray, QByteArray>>;

    // The spooler is the one this thread's CUPS settings name now: a send made from another thread later
    // goes to the same one.
    ImpressoraCups();

    bool enviar(const QString& impressora, const QByteArray& dados) override;
    // Each part is written as it comes, so a large job never sits whole in memory.
    bool enviarEmPartes(const QString& impressora, const ProximaParte& proxima) override;
    bool existe(const QString& impressora) override;
    // The queue's own answer (and the instance's, for "fila/instância"), asked with the bounds of a send.
    SituacaoFila situacao(const QString& impressora) override;
    QString motivoDaFalha() const override { return m_motivo; }

    // A finished PDF file as one document titled titulo, read in pieces; opcoes go with the job over the
    // destination's saved ones. True only when the spooler took the whole file. enviados, when given, is
    // told the bytes written so far.
    bool enviarPdf(const QString& impressora, const QString& arquivo, const QString& titulo,
                   const Opcoes& opcoes, const std::function<void(qint64 enviados)>& enviados = {});
    // The "media" option that gets a job exactly the page a PDF of this size carries, to the point, so
    // the spooler neither centres nor scales what was drawn on the printer's dots.
    static QByteArray midia(const QPageSize& pagina);

    // A spooler that sends nothing for this long on one request has failed.
    static constexpr int kSemRespostaS = 10;

    // Whether the spooler of this thread's CUPS settings answers a small request within limiteS seconds.
    // Asked before the calls of the library (and of the toolkit's printer list) that wait on the spooler
    // without a bound of their own; a spooler that is not running at all answers false at once.
    static bool responde(int limiteS = kSondaS);
    static constexpr int kSondaS = 2;

private:
    QByteArray m_servidor;
    int m_porta;
    QString m_motivo;
};
