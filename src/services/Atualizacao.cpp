/*
 * Asks the update service whether a newer version exists, and starts the updater that replaces the
 * program. The reply is parsed strictly: the read helpers throw ErroJson on a member of the wrong
 * type, and lerResposta turns any throw into one error with the result reset. IniciarUpdater
 * checks that the updater exists, builds its arguments and refuses any holding a quote or a
 * control character. It then starts the updater detached when its folder is writable, or through
 * IniciarElevado otherwise.
 */
#include "services/Atualizacao.h"

#include "services/IniciarElevado.h"
#include "services/ServicoHttp.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <stdexcept>

namespace {

struct ErroJson : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

bool lerBool(const QJsonValue& v, const char* nome)
{
    if (!v.isBool())
        throw ErroJson(std::string("\"") + nome + "\" não é um valor lógico");
    return v.toBool();
}

qint32 lerInteiro(const QJsonValue& v, const char* nome)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Only a double that survives the round trip through qint32 is taken, so 5.0 passes and
        // 5.5 throws.
        if (d == double(qint32(d)))
            return qint32(d);
    } else if (v.isString()) {
        bool ok = false;
        const int n = v.toString().toInt(&ok);
        if (ok)
            return n;
    }
    throw ErroJson(std::string("\"") + nome + "\" não é um número inteiro");
}

QString lerTexto(const QJsonValue& v, const char* nome)
{
    if (!v.isString())
        throw ErroJson(std::string("\"") + nome + "\" não é um texto");
    return v.toString();
}

bool seguroComoArgumento(const QString& valor)
{
    for (QChar c : valor)
        if (c == QLatin1Char('"') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

} // namespace

ResultadoAtualizacao Atualizacao::lerResposta(const QString& texto)
{
    ResultadoAtualizacao r;
    try {
        QJsonParseError erro{};
        const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
        if (erro.error != QJsonParseError::NoError)
            throw ErroJson(erro.errorString().toStdString());
        const QJsonObject objeto = doc.object(); // an array or a bare value has no members
        // An absent "tem_atualizacao" leaves the flag false, so the reply is ok with no update;
        // update_id and zip_url are required only when the flag is true.
        if (objeto.contains(QLatin1String("tem_atualizacao")))
            r.info.TemAtualizacao = lerBool(objeto.value(QLatin1String("tem_atualizacao")), "tem_atualizacao");
        if (r.info.TemAtualizacao) {
            if (!objeto.contains(QLatin1String("update_id")))
                throw ErroJson("falta \"update_id\"");
            if (!objeto.contains(QLatin1String("zip_url")))
                throw ErroJson("falta \"zip_url\"");
            // update_id may come either as a number or as numeric text.
            r.info.UpdateId = lerInteiro(objeto.value(QLatin1String("update_id")), "update_id");
            r.info.ZipUrl = lerTexto(objeto.value(QLatin1String("zip_url")), "zip_url");
            // Without "mensagem" the user gets a fixed notice; a "mensagem" that is present must
            // be text, or the whole reply fails.
            r.info.Mensagem = objeto.contains(QLatin1String("mensagem"))
                                  ? lerTexto(objeto.value(QLatin1String("mensagem")), "mensagem")
                                  : QStringLiteral("Atualização disponível. O sistema será fechado para atualizar.");
        }
        r.ok = true;
    } catch (const ErroJson& e) {
        // Resetting drops whatever was read before the throw, so a failed reply never carries
        // partial info.
        r = {};
        r.erro = QStringLiteral("JSON inválido: ") + QString::fromUtf8(e.what());
    }
    return r;
}

ResultadoAtualizacao Atualizacao::VerificarAtualizacao(const ParametrosServico& parametros)
{
    const RespostaHttp resposta = ServicoHttp::PostarJSON(parametros.urlBaseApi + QStringLiteral("/atualizacao.php"),
                                                          parametros.chaveAplicacao, parametros.corpoIdentidade());
    if (!resposta.ok) {
        ResultadoAtualizacao r;
        r.erro = resposta.erro;
        return r;
    }
    return lerResposta(resposta.texto);
}

QStringList Atualizacao::argumentosUpdater(const ParametrosServico& parametros, const QString& programa,
                                           const QString& zipUrl, qint32 updateId)
{
    // Each option is one element with its value joined after "=", so a value with spaces needs no
    // quoting to reach the updater whole.
    return {QStringLiteral("--api=") + parametros.urlBaseApi,        QStringLiteral("--key=") + parametros.chaveAplicacao,
            QStringLiteral("--tipo=") + parametros.tipoProduto,       QStringLiteral("--codigo=") + parametros.codigoInstalacao,
            QStringLiteral("--update_id=") + QString::number(updateId), QStringLiteral("--url=") + zipUrl,
            QStringLiteral("--exe=") + programa};
}

ResultadoUpdater Atualizacao::IniciarUpdater(const QString& updater, const ParametrosServico& parametros,
                                             const QString& programa, const QString& zipUrl, qint32 updateId)
{
    ResultadoUpdater r;
    const QFileInfo arquivo(updater);
    if (!arquivo.exists()) {
        r.erro = QStringLiteral("Updater não encontrado: ") + updater;
        return r;
    }
    const QStringList argumentos = argumentosUpdater(parametros, programa, zipUrl, updateId);
    for (const QString& a : argumentos) {
        if (!seguroComoArgumento(a)) {
            // Name the argument, never its value: one of them is the application key.
            r.erro = QStringLiteral("Argumento inválido para o updater: %1").arg(a.section(QLatin1Char('='), 0, 0));
            return r;
        }
    }
    const QString pasta = arquivo.absolutePath() + QLatin1Char('/');
    int codigo = 0;
    // Whether the updater's folder is writable decides the path: a writable folder lets the
    // updater replace the files without elevation.
    if (QFileInfo(arquivo.absolutePath()).isWritable()) {
        QProcess processo;
        processo.setWorkingDirectory(pasta);
        processo.setProgram(arquivo.absoluteFilePath());
        processo.setArguments(argumentos);
        r.ok = processo.startDetached();
        // The QProcess error code is read right after the start, and it matters only for the
        // message when the start failed.
        codigo = int(processo.error());
    } else {
        // Only the administrator may replace the program's files: the program must not end before it is
        // known that the authentication was accepted and the updater runs.
        const ResultadoElevacao elevacao = IniciarElevado(arquivo.absoluteFilePath(), argumentos, pasta);
        r.ok = elevacao.iniciado;
        // Here the code is pkexec's exit status, 128 plus the signal when it was killed, or 127
        // when it could not be spawned.
        codigo = elevacao.codigo;
    }
    if (!r.ok)
        r.erro = QStringLiteral("Falha ao iniciar updater (UAC). Código: %1").arg(codigo);
    return r;
}
