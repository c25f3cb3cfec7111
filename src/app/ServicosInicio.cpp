/*
 * Runs the start-up online services in order. executar returns at once when the service address is
 * blank; otherwise it runs the update check and shows the messages only when that check returns
 * true. A found update is announced and the updater is started from a replaceable folder. On
 * success the application is asked to end through a replaceable ender, so the messages wait. Both
 * hooks are function-local statics that tests set.
 */
#include "app/ServicosInicio.h"

#include "app/Dialogos.h"
#include "app/ExibirMensagem.h"
#include "services/ApiMensagens.h"
#include "services/Atualizacao.h"
#include "services/ParametrosServico.h"

#include <QCoreApplication>

namespace {

const QString kTituloMensagens = QStringLiteral("📩 Mensagens");

ServicosInicio::Encerrador& encerradorAtual()
{
    static ServicosInicio::Encerrador encerrador;
    return encerrador;
}

QString& pastaUpdaterAtual()
{
    static QString pasta;
    return pasta;
}

void encerrarAplicacao()
{
    if (encerradorAtual()) {
        encerradorAtual()();
        return;
    }
    // Queued: the loop may not be running yet, and the show event that asks must end first.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace

void ServicosInicio::setEncerrador(Encerrador encerrador)
{
    encerradorAtual() = std::move(encerrador);
}

void ServicosInicio::setPastaUpdater(const QString& pasta)
{
    pastaUpdaterAtual() = pasta;
}

void ServicosInicio::executar(const ParametrosServico& parametros)
{
    if (parametros.urlBaseApi.trimmed().isEmpty())
        return;
    if (verificarAtualizacao(parametros))
        mostrarMensagens(parametros);
}

bool ServicosInicio::verificarAtualizacao(const ParametrosServico& parametros)
{
    const ResultadoAtualizacao verificacao = Atualizacao::VerificarAtualizacao(parametros);
    if (!verificacao.ok)
        return false;
    // Finding no update is not a failure: returning true lets the messages be shown.
    if (!verificacao.info.TemAtualizacao)
        return true;

    ExibirMensagem(kTituloMensagens, verificacao.info.Mensagem, {QStringLiteral("OK")}, 0);
    const QString pasta =
        pastaUpdaterAtual().isEmpty() ? QCoreApplication::applicationDirPath() : pastaUpdaterAtual();
    const ResultadoUpdater updater = Atualizacao::IniciarUpdater(
        pasta + QLatin1Char('/') + Atualizacao::kNomeUpdater, parametros, Atualizacao::kNomePrograma,
        verificacao.info.ZipUrl, verificacao.info.UpdateId);
    // Returning false after asking to end keeps the messages from showing while the program is
    // closing.
    if (updater.ok) {
        encerrarAplicacao();
        return false;
    }
    ExibirMensagem(QStringLiteral("Erro!"), QStringLiteral("Falha ao iniciar updater: ") + updater.erro,
                   {QStringLiteral("OK")}, 2);
    // A failed updater start is reported, and the messages still follow, as when there is no
    // update.
    return true;
}

void ServicosInicio::mostrarMensagens(const ParametrosServico& parametros)
{
    const ResultadoMensagens busca = ApiMensagens::BuscarMensagens(parametros);
    if (!busca.ok || busca.mensagens.isEmpty())
        return;
    // However many messages, the box fits the screen and closes with OK, Esc or its close box.
    MensagemDialogo caixa{
        kTituloMensagens, ApiMensagens::textoDialogo(busca.mensagens), {QStringLiteral("OK")}, 0};
    caixa.rolavel = true;
    Dialogos::exibir(caixa);
    // Every fetched id is marked read, in the order the messages were fetched.
    QVector<qint32> ids;
    ids.reserve(busca.mensagens.size());
    for (const TMensagemAPI& m : busca.mensagens)
        ids << m.Id;
    // Whether the service took them is not shown: unread ones come back at the next start.
    ApiMensagens::MarcarMensagensLidas(parametros, ids);
}
