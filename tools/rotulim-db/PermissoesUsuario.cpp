/*
 * Reads the privilege rows a user holds in a database and turns each into the GRANT statement that
 * would give it, so the rights can be saved before a database is replaced and given back
 * afterwards. ler builds a sorted list with no duplicates. completar compares a saved list with
 * what the database holds now and executes only the missing statements. Both go through comando,
 * and the comparison is by exact text, so the same row must always yield the same string.
 */
#include "PermissoesUsuario.h"

#include "data/FbConnection.h"

namespace {

QString identificador(const QString& nome)
{
    // Makes a double-quoted SQL identifier and doubles any quote inside it, so a"b becomes "a""b".
    // Case and unusual characters in object names are kept as they are.
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// RDB$USER_PRIVILEGES' codes: privilege letter and object type (0 table, 1 view, 5 procedure, 7
// exception, 13 role, 14 generator, 15 function, 18 package).
QString comando(const QString& privilegio, int tipo, const QString& objeto, const QString& coluna,
                const QString& usuario)
{
    // usuario goes into the statement unquoted, so the server reads it as a regular identifier.
    const QString para = QStringLiteral(" TO USER ") + usuario;
    const QString obj = identificador(objeto);
    // Tables and views share one GRANT syntax. A privilege letter outside these five gives an
    // empty string, and ler drops empty strings.
    if (tipo == 0 || tipo == 1) {
        static const QHash<QString, QString> nomes = {{QStringLiteral("S"), QStringLiteral("SELECT")},
                                                      {QStringLiteral("I"), QStringLiteral("INSERT")},
                                                      {QStringLiteral("U"), QStringLiteral("UPDATE")},
                                                      {QStringLiteral("D"), QStringLiteral("DELETE")},
                                                      {QStringLiteral("R"), QStringLiteral("REFERENCES")}};
        if (!nomes.contains(privilegio))
            return {};
        // A column name restricts the grant to that column, and each column row becomes its own
        // statement. For example, letter U on table ETQ with column X gives GRANT UPDATE ("X") ON
        // TABLE "ETQ" TO USER followed by the user.
        const QString colunas =
            coluna.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(identificador(coluna));
        return QStringLiteral("GRANT %1%2 ON TABLE %3").arg(nomes[privilegio], colunas, obj) + para;
    }
    if (privilegio == QLatin1String("X")) {
        if (tipo == 5)
            return QStringLiteral("GRANT EXECUTE ON PROCEDURE ") + obj + para;
        if (tipo == 15)
            return QStringLiteral("GRANT EXECUTE ON FUNCTION ") + obj + para;
        if (tipo == 18)
            return QStringLiteral("GRANT EXECUTE ON PACKAGE ") + obj + para;
    }
    if (privilegio == QLatin1String("G")) {
        if (tipo == 14)
            return QStringLiteral("GRANT USAGE ON SEQUENCE ") + obj + para;
        if (tipo == 7)
            return QStringLiteral("GRANT USAGE ON EXCEPTION ") + obj + para;
    }
    if (privilegio == QLatin1String("M") && tipo == 13)
        return QStringLiteral("GRANT ") + obj + para;
    // Any other letter and object type combination gives an empty string, so that right is not
    // reproduced.
    return {};
}

} // namespace

QStringList PermissoesUsuario::ler(FbConnection& banco, const QString& usuario)
{
    // TRIM strips the padding of the fixed-width system columns, so the names quote and compare
    // correctly.
    FbResultSet rs =
        banco.query(QStringLiteral("SELECT TRIM(RDB$PRIVILEGE), RDB$OBJECT_TYPE, TRIM(RDB$RELATION_NAME), "
                                   "TRIM(RDB$FIELD_NAME) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND "
                                   "RDB$USER_TYPE = 8"),
                    {usuario});
    QStringList permissoes;
    while (rs.next()) {
        const QString c = comando(rs.value(0).toString(), rs.value(1).toInt(), rs.value(2).toString(),
                                  rs.value(3).toString(), usuario);
        // The same grant can appear in more than one row, for example given by different grantors.
        // Such rows collapse into one statement.
        if (!c.isEmpty() && !permissoes.contains(c))
            permissoes << c;
    }
    // Sorting makes the list independent of the order in which the server returns the rows.
    permissoes.sort();
    return permissoes;
}

QStringList PermissoesUsuario::completar(FbConnection& banco, const QString& usuario,
                                         const QStringList& permissoes)
{
    // The check is by exact text. A statement in permissoes written in any other form than comando
    // produces is executed even when the right already exists.
    const QStringList tem = ler(banco, usuario);
    QStringList dadas;
    for (const QString& p : permissoes)
        if (!tem.contains(p)) {
            // Missing statements run in the order given. dadas lists only the statements actually
            // executed.
            banco.execute(p);
            dadas << p;
        }
    return dadas;
}
