#pragma once

#include "services/ParametrosServico.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

struct TMensagemAPI
{
    qint32 Id = 0;
    QString Mensagem;
    QString CriadaEm;
};
using TMensagensAPI = QVector<TMensagemAPI>;

struct ResultadoMensagens
{
    bool ok = false;
    TMensagensAPI mensagens;
    QString erro;
};

struct ResultadoLidas
{
    bool ok = false;
    int marcadas = 0;
    QString erro;
};

// The vendor's messages for this installation.
namespace ApiMensagens {
ResultadoMensagens BuscarMensagens(const ParametrosServico& parametros);
ResultadoMensagens lerMensagens(const QString& texto);
ResultadoLidas MarcarMensagensLidas(const ParametrosServico& parametros, const QVector<qint32>& ids);
// The dialog text: "- " + message + CR LF for each, in reply order.
QString textoDialogo(const TMensagensAPI& mensagens);
} // namespace ApiMensagens

// A member read as the type, or the default when the object lacks it. Names are matched exactly.
bool LerJSONBool(const QJsonObject& objeto, const QString& nome, bool padrao);
QString LerJSONStr(const QJsonObject& objeto, const QString& nome, const QString& padrao);
qint32 LerJSONInt(const QJsonObject& objeto, const QString& nome, qint32 padrao);
