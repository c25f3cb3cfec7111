#pragma once

#include <QString>
#include <QTemporaryFile>

// The file "rotulim-db servidor preparar" writes for root, in two steps around the change of the shop
// user's password: first its whole content under a temporary name beside it, readable and writable by
// its owner only from the first byte on; then, once the password changed, put in its place (and in the
// place of an earlier one) in one rename. A place it cannot be written to is found before anything
// changes. Each step throws std::runtime_error with a message for the user; a temporary file not put in
// place is removed with the object.
class ArquivoDoRoot
{
public:
    // Refuses a folder, a path whose folder does not exist, and a folder it cannot write in.
    explicit ArquivoDoRoot(const QString& caminho);

    void escrever(const QByteArray& conteudo);
    void porNoLugar();

private:
    QString m_caminho;
    QTemporaryFile m_temporario;
};
