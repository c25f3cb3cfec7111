#pragma once

#include <QString>
#include <QStringList>

// A computer of the shop pointed at the shop's Firebird server: "rotulim-db configurar --servidor".
// rotulim.ini gets PATH_BASE host/port:path and CONEXAO=Servidor; credentials.ini (always mode 0600)
// gets USUARIO_BANCO and SENHA_BANCO. Every other line of both files stays as it was (the application
// key is kept, or drawn when missing); files and folder are made when missing.
namespace ConfiguracaoServidor {

// One line per file, saying what changed. Throws std::runtime_error when a file cannot be written.
QStringList escrever(const QString& pastaConfiguracao, const QString& servidor, const QString& banco,
                     const QString& usuario, const QString& senha);

// The text with the keys set in the section (made at the end when missing): a key's line is replaced
// where it is, a missing key is added at the end of the section. Names are matched without regard to case.
QByteArray comChaves(const QByteArray& texto, const QString& secao,
                     const QList<QPair<QString, QString>>& chaves);

} // namespace ConfiguracaoServidor
