#pragma once

#include "labels/TiposEtiqueta.h"
#include "layouts/modelos/ConjuntoModelos.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

// The label types the program offers: its own models and the Zebra types, then the shop's models read
// from a folder. What it hands out is a snapshot nobody changes: a reload makes a new one, and whoever
// still holds the old one (a type, its model, a layout made from it) keeps it whole.
class CatalogoModelos
{
public:
    struct Retrato
    {
        QVector<TiposEtiqueta::Tipo> tipos; // in the selector's order
        QStringList erros; // the messages of the shop's files left out, in the order they were read
    };

    // pasta: the shop's models; empty for the program's own only.
    explicit CatalogoModelos(const QString& pasta);

    std::shared_ptr<const Retrato> atual() const;
    // Reads the shop's folder again, as after a model was saved there.
    void recarregar();
    QString pasta() const;

    // The process's: reads pastaDaLoja() on first use and at each reload.
    static CatalogoModelos& processo();
    // $XDG_DATA_HOME/rotulim/modelos.
    static QString pastaDaLoja();
    // The program's models with every type name of the program taken: a shop's model is added to it.
    static ConjuntoModelos baseDaLoja();
    // What a record is told when no model gives its type (its model file was removed).
    static QString mensagemAusente(const QString& tipo);

private:
    struct DaLoja
    {
    };
    explicit CatalogoModelos(DaLoja);
    static std::shared_ptr<const Retrato> ler(const QString& pasta);

    const bool m_pastaDaLoja = false; // the folder is pastaDaLoja() as it is at each reload
    QString m_pasta;
    mutable QMutex m_mutex;
    std::shared_ptr<const Retrato> m_atual;
};
