#pragma once

#include <QString>
#include <stdexcept>

// A generation that cannot go on: bad barcode base, and the like. The message is shown as it stands.
class ErroEtiqueta : public std::runtime_error
{
public:
    explicit ErroEtiqueta(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};
