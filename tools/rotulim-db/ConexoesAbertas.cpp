/*
 * Lists the other user attachments of a database from MON$ATTACHMENTS and turns that list into the
 * message that refuses a restore while the database is in use.
 */
#include "ConexoesAbertas.h"

#include "data/FbConnection.h"

QStringList ConexoesAbertas::listar(FbConnection& banco)
{
    // MON$SYSTEM_FLAG = 0 drops the server's own attachments and CURRENT_CONNECTION drops this
    // tool's; TRIM removes the padding from the fixed-width fields.
    FbResultSet rs = banco.query(QStringLiteral(
        "SELECT TRIM(MON$USER), TRIM(MON$REMOTE_ADDRESS), TRIM(MON$REMOTE_PROCESS) FROM MON$ATTACHMENTS "
        "WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION ORDER BY MON$ATTACHMENT_ID"));
    QStringList conexoes;
    while (rs.next()) {
        QString c = rs.value(0).toString();
        // Empty address or process parts are left out, so an attachment with neither shows as just
        // its user name.
        if (!rs.value(1).toString().isEmpty())
            c += QStringLiteral(" em ") + rs.value(1).toString();
        if (!rs.value(2).toString().isEmpty())
            c += QStringLiteral(" (%1)").arg(rs.value(2).toString());
        conexoes << c;
    }
    return conexoes;
}

QString ConexoesAbertas::recusa(const QStringList& conexoes)
{
    // At most five are named; with seven connections the list has five entries then "; e mais 2",
    // and the count 7 takes the plural wording.
    constexpr int kMostradas = 5;
    QString lista = conexoes.mid(0, kMostradas).join(QStringLiteral("; "));
    if (conexoes.size() > kMostradas)
        lista += QStringLiteral("; e mais %1").arg(conexoes.size() - kMostradas);
    return QStringLiteral("o banco está em uso: %1 %2 (%3). Uma restauração agora perderia o trabalho "
                          "delas: feche o Rotulim nesses computadores e rode o comando de novo, ou use "
                          "--forcar para desconectá-las. Nada foi restaurado.")
        .arg(conexoes.size())
        .arg(conexoes.size() == 1 ? QStringLiteral("conexão aberta") : QStringLiteral("conexões abertas"),
             lista);
}
