/*
 * Prepares a model for the editor to save. classeDoNome turns a type name into an ASCII class and
 * file name, and copia makes a one-type copy under a new name with that class. conferir writes the
 * model with EscritorModelo, reads it back with LeitorModelo and adds it to a copy of the other
 * models, so it gets the same messages the saved file would get.
 */
#include "layouts/modelos/EdicaoModelo.h"

#include "labels/TiposEtiqueta.h"
#include "layouts/modelos/EscritorModelo.h"
#include "layouts/modelos/LeitorModelo.h"

#include <QFileInfo>

QString EdicaoModelo::classeDoNome(const QString& nome)
{
    QString classe;
    bool separar = false;
    // NFD splits an accented letter into its base and a nonspacing mark, and dropping the marks
    // turns "Pão de Queijo!" into "Pao_de_Queijo": a run of separators adds one "_" only when a
    // letter follows it and something already precedes it, so none is added at either end.
    for (const QChar c : nome.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            if (separar && !classe.isEmpty())
                classe += QLatin1Char('_');
            separar = false;
            classe += c;
        } else {
            separar = true;
        }
    }
    return classe.isEmpty() ? QStringLiteral("Modelo") : classe;
}

ModeloLayout EdicaoModelo::copia(const ModeloLayout& modelo, int tipo, const QString& nome)
{
    ModeloLayout c = modelo;
    // value() gives a default TipoModelo when tipo is out of range. ordem -1 makes the writer
    // leave the field out, so the copy takes no fixed place in the list.
    c.tipos = {modelo.tipos.value(tipo)};
    c.tipos[0].nome = nome.trimmed();
    c.tipos[0].ordem = -1;
    c.definicao.classe = classeDoNome(nome);
    return c;
}

QStringList EdicaoModelo::conferir(const ModeloLayout& modelo, const QString& arquivo,
                                   const ConjuntoModelos& outros)
{
    const QString nome = QFileInfo(arquivo).fileName();
    const LeitorModelo::Resultado lido = LeitorModelo::ler(EscritorModelo::json(modelo), nome);
    if (!lido.ok())
        return lido.erros;
    // Works on a copy so outros is never changed; only the messages added past those outros
    // already had belong to this model.
    ConjuntoModelos conjunto = outros;
    if (!conjunto.adicionar(lido, nome))
        return conjunto.erros().mid(outros.erros().size());
    QStringList erros;
    for (int i = 0; i < modelo.tipos.size(); ++i) {
        const QString tipo = modelo.tipos[i].nome.trimmed();
        // The Zebra types are not in outros, so their names are compared here, with both sides
        // trimmed.
        if (tipo == TiposEtiqueta::kZebraCom.trimmed() || tipo == TiposEtiqueta::kZebraSem.trimmed())
            erros << LeitorModelo::mensagem(nome, lido.linhaDoTipo(i),
                                            QStringLiteral("tipos[%1].nome").arg(i),
                                            QStringLiteral("o tipo \"%1\" é da impressora Zebra.").arg(tipo));
    }
    return erros;
}
