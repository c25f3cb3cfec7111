/*
 * Fetches the installation's messages from the vendor's API and marks them read. Both post the
 * identity body with the application key, and the JSON reply's "ok" member decides success. The
 * LerJSON helpers read members leniently: a bool may come as a number, and an integer or a text
 * may come as the other type, with a default otherwise.
 */
#include "services/ApiMensagens.h"

#include "services/ServicoHttp.h"

#include <QJsonArray>
#include <QJsonDocument>

bool LerJSONBool(const QJsonObject& objeto, const QString& nome, bool padrao)
{
    const QJsonValue v = objeto.value(nome);
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    return padrao;
}

QString LerJSONStr(const QJsonObject& objeto, const QString& nome, const QString& padrao)
{
    const QJsonValue v = objeto.value(nome);
    if (v.isString())
        return v.toString();
    // A number becomes its decimal text, so 42 gives "42" and 1.5 gives "1.5".
    if (v.isDouble())
        return QString::number(v.toDouble());
    return padrao;
}

qint32 LerJSONInt(const QJsonObject& objeto, const QString& nome, qint32 padrao)
{
    const QJsonValue v = objeto.value(nome);
    if (v.isDouble())
        return qint32(v.toDouble());
    if (v.isString()) {
        bool ok = false;
        const int n = v.toString().toInt(&ok);
        // Text that is not a whole integer, such as "12a" or "1.5", gives the default.
        return ok ? n : padrao;
    }
    return padrao;
}

ResultadoMensagens ApiMensagens::lerMensagens(const QString& texto)
{
    ResultadoMensagens r;
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError) {
        r.erro = QStringLiteral("Resposta JSON inválida: ") + erro.errorString();
        return r;
    }
    if (!doc.isObject()) {
        r.erro = QStringLiteral("Resposta não é um objeto JSON.");
        return r;
    }
    const QJsonObject resposta = doc.object();
    // A reply without "ok", or with it false, is a failure; its "erro" member, or
    // ERRO_DESCONHECIDO, becomes the error.
    if (!LerJSONBool(resposta, QStringLiteral("ok"), false)) {
        r.erro = LerJSONStr(resposta, QStringLiteral("erro"), QStringLiteral("ERRO_DESCONHECIDO"));
        return r;
    }
    // A missing or non-array "mensagens" gives an empty list, so the result is ok with no
    // messages. A non-object element gives a message with id 0 and empty texts.
    for (const QJsonValue& v : resposta.value(QLatin1String("mensagens")).toArray()) {
        const QJsonObject m = v.toObject();
        r.mensagens.append({LerJSONInt(m, QStringLiteral("id"), 0), LerJSONStr(m, QStringLiteral("mensagem"), QString()),
                            LerJSONStr(m, QStringLiteral("criada_em"), QString())});
    }
    r.ok = true;
    return r;
}

ResultadoMensagens ApiMensagens::BuscarMensagens(const ParametrosServico& parametros)
{
    const RespostaHttp resposta = ServicoHttp::PostarJSONApi(
        parametros.urlBaseApi + QStringLiteral("/mensagens.php"), parametros.chaveAplicacao, parametros.corpoIdentidade());
    if (!resposta.ok) {
        ResultadoMensagens r;
        r.erro = resposta.erro;
        return r;
    }
    return lerMensagens(resposta.texto);
}

ResultadoLidas ApiMensagens::MarcarMensagensLidas(const ParametrosServico& parametros, const QVector<qint32>& ids)
{
    ResultadoLidas r;
    // With no ids nothing is posted, and the result is ok with zero marked.
    if (ids.isEmpty()) {
        r.ok = true;
        return r;
    }
    QByteArray lista = "[";
    for (qsizetype i = 0; i < ids.size(); ++i)
        lista += (i ? "," : "") + QByteArray::number(ids[i]);
    lista += "]";
    const RespostaHttp resposta =
        ServicoHttp::PostarJSONApi(parametros.urlBaseApi + QStringLiteral("/mensagem_lida.php"),
                                   parametros.chaveAplicacao, parametros.corpoIdentidade(",\"ids\":" + lista));
    if (!resposta.ok) {
        r.erro = resposta.erro;
        return r;
    }
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(resposta.texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError) {
        r.erro = QStringLiteral("Resposta JSON inválida: ") + erro.errorString();
        return r;
    }
    // A reply that parses but is not an object yields an empty object, so it falls to the
    // ERRO_DESCONHECIDO branch.
    const QJsonObject objeto = doc.object();
    if (LerJSONBool(objeto, QStringLiteral("ok"), false)) {
        r.ok = true;
        r.marcadas = LerJSONInt(objeto, QStringLiteral("marcadas"), 0);
        return r;
    }
    r.erro = LerJSONStr(objeto, QStringLiteral("erro"), QStringLiteral("ERRO_DESCONHECIDO"));
    return r;
}

QString ApiMensagens::textoDialogo(const TMensagensAPI& mensagens)
{
    QString texto;
    for (const TMensagemAPI& m : mensagens)
        texto += QStringLiteral("- ") + m.Mensagem + QStringLiteral("\r\n");
    return texto;
}
