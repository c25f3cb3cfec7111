#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

// A failure reported by the Firebird client (or by our wrapper around it). The message is the client's
// own text; codes() holds the gds codes of the status vector, and osError() the operating system's error
// number it carried, so callers can recognise an error without parsing its wording. Where the program
// knows what happened, explicacao() says it in Portuguese for the user, before the client's text.
class FbError : public std::runtime_error
{
public:
    explicit FbError(const QString& message, std::vector<long> codes = {}, int osError = 0);

    QString message() const { return m_message; }
    int osError() const { return m_osError; }
    QString explicacao() const { return m_explicacao; }
    void definirExplicacao(const QString& explicacao) { m_explicacao = explicacao; }
    // The explanation, when there is one, then the client's text as its detail.
    QString textoParaUsuario() const;
    const std::vector<long>& codes() const { return m_codes; }
    bool hasCode(long code) const;
    // Another transaction holds (or changed) the row: a lock conflict, or a lock wait that ran out.
    bool isLockConflict() const;

private:
    QString m_message;
    std::vector<long> m_codes;
    int m_osError = 0;
    QString m_explicacao;
};
