#pragma once

#include <QString>
#include <stdexcept>

// A settings file that cannot be used as it stands.
class ErroConfiguracao : public std::runtime_error
{
public:
    explicit ErroConfiguracao(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};
