#pragma once

#include "layouts/modelos/LeitorModelo.h"
#include "layouts/modelos/ModeloLayout.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The models the program offers, read from one or more folders: a model that cannot be read, or that
// gives a type name another model already has, is left out with its messages; the others stay.
class ConjuntoModelos
{
public:
    struct Entrada
    {
        ModeloLayout modelo;
        QString arquivo;
    };

    // Every model file (*.json but the schema) of the folder, in the order of their names; what is not a
    // regular file is left out with its message.
    void carregarPasta(const QString& pasta,
                       LeitorModelo::Conferencia conferencia = LeitorModelo::Conferencia::Completa);
    // One file read already (r); false, with its messages in erros(), when it is left out.
    bool adicionar(const LeitorModelo::Resultado& r, const QString& arquivo);
    // A type name no model may give, as a type of the program that prints no model has it.
    void reservar(const QString& nome) { m_reservados << nome.trimmed(); }

    const QVector<Entrada>& modelos() const { return m_modelos; }
    // The model of that layout class; null when none.
    const ModeloLayout* porClasse(const QString& classe) const;
    // Every message of the files left out, in the order they were read.
    const QStringList& erros() const { return m_erros; }

private:
    QVector<Entrada> m_modelos;
    QStringList m_erros;
    QStringList m_reservados;
};
