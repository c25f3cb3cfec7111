/*
 * Sends one JSON POST to the update or the messages service and blocks in a local event loop until
 * the reply finishes or is aborted, either by the timer or for its size. Both public calls go
 * through postar. They differ only in the key header's spelling, the User-Agent, and how a
 * protocol failure is worded. The reply is deleted before returning.
 */
#include "services/ServicoHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

enum class Servico { Atualizacao, Mensagens };

RespostaHttp postar(Servico servico, const QString& endereco, const QString& chave, const QByteArray& corpo)
{
    RespostaHttp r;
    const QUrl url(endereco);
    // This check runs before any request exists, so the key is never put on a non-HTTPS request;
    // an address with no host is refused too.
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()) {
        r.erro = QStringLiteral("O endereço do serviço não usa HTTPS; nada foi enviado: %1").arg(url.toDisplayString());
        return r;
    }
    QNetworkAccessManager rede;
    QNetworkRequest pedido(url);
    pedido.setRawHeader("Content-Type", "application/json; charset=utf-8");
    pedido.setRawHeader("Accept", "application/json");
    if (servico == Servico::Atualizacao) {
        pedido.setRawHeader("X-APP-KEY", chave.toUtf8());
        pedido.setRawHeader("User-Agent", "CorvaneRidodiro/1.0");
    } else {
        pedido.setRawHeader("X-App-Key", chave.toUtf8());
    }
    // Redirects are followed, but never from HTTPS down to plain HTTP.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The transfer timeout counts only time without data; the single-shot timer below caps the
    // whole call at kLimiteMs.
    pedido.setTransferTimeout(ServicoHttp::kLimiteMs);

    QNetworkReply* resposta = rede.post(pedido, corpo);
    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    // Aborting makes the reply emit finished with OperationCanceledError, which ends the wait.
    QObject::connect(&limite, &QTimer::timeout, resposta, &QNetworkReply::abort);
    QObject::connect(resposta, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    bool grandeDemais = false;
    // The reply is the context object, so the lambda cannot run once the reply is deleted; total
    // is -1 while the length is unknown, so then only the received count can trip it.
    QObject::connect(resposta, &QNetworkReply::downloadProgress, resposta,
                     [&grandeDemais, resposta](qint64 recebidos, qint64 total) {
                         if (recebidos > ServicoHttp::kMaiorResposta || total > ServicoHttp::kMaiorResposta) {
                             grandeDemais = true;
                             resposta->abort();
                         }
                     });
    limite.start(ServicoHttp::kLimiteMs);
    // The window waits for the answer, as it waited for the database: no user input meanwhile.
    if (!resposta->isFinished())
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    limite.stop();

    const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    r.status = status.isValid() ? status.toInt() : 0;
    const QNetworkReply::NetworkError erro = resposta->error();
    // An HTTP error status is still an answer; only transport and protocol failures are not.
    const bool statusDeErro = (erro >= QNetworkReply::ContentAccessDenied && erro <= QNetworkReply::UnknownContentError) ||
                              (erro >= QNetworkReply::InternalServerError && erro <= QNetworkReply::UnknownServerError);
    // An error code alone is not enough: a transfer that ended without a status line counts as no
    // answer.
    const bool respondeu = status.isValid() && (erro == QNetworkReply::NoError || statusDeErro);
    // Size is tested first, because its abort also yields OperationCanceledError and would
    // otherwise read as a timeout.
    if (grandeDemais) {
        r.ok = false;
        r.erro = QStringLiteral("A resposta do serviço passou de %1 MB; nada foi lido.")
                     .arg(ServicoHttp::kMaiorResposta / (1024 * 1024));
    } else if (respondeu) {
        r.ok = true;
        r.texto = QString::fromUtf8(resposta->readAll());
    } else {
        QString mensagem = resposta->errorString();
        if (erro == QNetworkReply::OperationCanceledError)
            mensagem = QStringLiteral("O serviço não respondeu em %1 segundos.").arg(ServicoHttp::kLimiteMs / 1000);
        // Protocol failures on the messages service are prefixed with the status, which reads 0
        // when no status line came, as in "HTTP 0: ...".
        const bool doProtocolo = erro >= QNetworkReply::ProtocolUnknownError && erro <= QNetworkReply::ProtocolFailure;
        r.erro = servico == Servico::Mensagens && doProtocolo
                     ? QString::asprintf("HTTP %d: %s", r.status, mensagem.toUtf8().constData())
                     : mensagem;
    }
    // The reply is deleted while its manager still exists; the manager goes at return.
    delete resposta;
    return r;
}

} // namespace

RespostaHttp ServicoHttp::PostarJSON(const QString& url, const QString& chave, const QByteArray& corpo)
{
    return postar(Servico::Atualizacao, url, chave, corpo);
}

RespostaHttp ServicoHttp::PostarJSONApi(const QString& url, const QString& chave, const QByteArray& corpo)
{
    return postar(Servico::Mensagens, url, chave, corpo);
}
