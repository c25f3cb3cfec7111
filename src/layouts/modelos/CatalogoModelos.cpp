#include "layouts/modelos/CatalogoModelos.h"

#include "layouts/modelos/EdicaoModelo.h"

#include "layouts/modelos/ModelosEmbutidos.h"

#include <QDir>
#include <QGuiApplication>
#include <QMutexLocker>
#include <QStandardPaths>
#include <algorithm>

using TiposEtiqueta::Tipo;

namespace {

// The Zebra types' places in the selector, between the 60 x 30 and the 60 x 40 ones.
constexpr int kOrdemZebraCom = 11;
constexpr int kOrdemZebraSem = 12;

QVector<Tipo> tiposDe(const ConjuntoModelos::Entrada& e, const QString& arquivo)
{
    const auto modelo = std::make_shared<const ModeloLayout>(e.modelo);
    QVector<Tipo> tipos;
    for (const TipoModelo& t : e.modelo.tipos)
        tipos.append({t.nome, t.codigoBarras, t.acaoCodigo, t.elementoCodigo, t.imagens, modelo, arquivo});
    return tipos;
}

// The program's types, made once: every snapshot shares their models, so a layout made from one of them
// stays the layout of that type after a reload.
const QVector<Tipo>& tiposDoPrograma()
{
    static const QVector<Tipo> lista = [] {
        using TiposEtiqueta::AcaoCodigo;
        QVector<std::pair<int, Tipo>> ordenados = {
            {kOrdemZebraCom, {TiposEtiqueta::kZebraCom, true, AcaoCodigo::Nenhuma, {}, {}, nullptr, {}}},
            {kOrdemZebraSem, {TiposEtiqueta::kZebraSem, false, AcaoCodigo::Nenhuma, {}, {}, nullptr, {}}},
        };
        for (const ConjuntoModelos::Entrada& e : ModelosEmbutidos::conjunto().modelos()) {
            const QVector<Tipo> tipos = tiposDe(e, {});
            for (qsizetype i = 0; i < tipos.size(); ++i)
                ordenados.append({e.modelo.tipos[i].ordem, tipos[i]});
        }
        std::stable_sort(ordenados.begin(), ordenados.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QVector<Tipo> tipos;
        for (const auto& [ordem, tipo] : ordenados)
            tipos.append(tipo);
        return tipos;
    }();
    return lista;
}

} // namespace

CatalogoModelos::CatalogoModelos(const QString& pasta) : m_pasta(pasta), m_atual(ler(pasta)) {}

CatalogoModelos::CatalogoModelos(DaLoja) : m_pastaDaLoja(true), m_pasta(pastaDaLoja()), m_atual(ler(m_pasta))
{
}

QString CatalogoModelos::pasta() const
{
    const QMutexLocker trava(&m_mutex);
    return m_pasta;
}

std::shared_ptr<const CatalogoModelos::Retrato> CatalogoModelos::atual() const
{
    const QMutexLocker trava(&m_mutex);
    return m_atual;
}

void CatalogoModelos::recarregar()
{
    const QString pasta = m_pastaDaLoja ? pastaDaLoja() : CatalogoModelos::pasta();
    std::shared_ptr<const Retrato> novo = ler(pasta);
    const QMutexLocker trava(&m_mutex);
    m_pasta = pasta;
    m_atual = std::move(novo);
}

CatalogoModelos& CatalogoModelos::processo()
{
    static CatalogoModelos catalogo{DaLoja{}};
    return catalogo;
}

QString CatalogoModelos::pastaDaLoja()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/rotulim/modelos");
}

ConjuntoModelos CatalogoModelos::baseDaLoja()
{
    ConjuntoModelos base = ModelosEmbutidos::conjunto();
    base.reservar(TiposEtiqueta::kZebraCom);
    base.reservar(TiposEtiqueta::kZebraSem);
    return base;
}

QString CatalogoModelos::mensagemAusente(const QString& tipo)
{
    QString pasta = QDir::toNativeSeparators(pastaDaLoja());
    const QString casa = QDir::toNativeSeparators(QDir::homePath());
    if (pasta.startsWith(casa + QDir::separator()))
        pasta = QLatin1Char('~') + pasta.mid(casa.size());
    // The file is named as the editor names a model's file: a model made there is restored by that name.
    return QStringLiteral("O modelo de etiqueta \"%1\" não foi encontrado: restaure o arquivo %2.json em %3.")
        .arg(tipo.trimmed(), EdicaoModelo::classeDoNome(tipo), pasta);
}

std::shared_ptr<const CatalogoModelos::Retrato> CatalogoModelos::ler(const QString& pasta)
{
    auto retrato = std::make_shared<Retrato>();
    retrato->tipos = tiposDoPrograma();
    if (pasta.isEmpty() || !QDir(pasta).exists())
        return retrato;

    ConjuntoModelos conjunto = baseDaLoja();
    const qsizetype doPrograma = conjunto.modelos().size();
    const qsizetype errosAntes = conjunto.erros().size();
    // The barcode boxes against the printer's dots need the fonts of a GUI application; a process without
    // one (no window, no page) reads the rest.
    const auto conferencia = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? LeitorModelo::Conferencia::Completa
                                 : LeitorModelo::Conferencia::SemMedirCodigos;
    conjunto.carregarPasta(pasta, conferencia);

    // After the program's, by name: the same order on every start, whatever the files are called.
    QVector<Tipo> daLoja;
    for (qsizetype i = doPrograma; i < conjunto.modelos().size(); ++i)
        daLoja += tiposDe(conjunto.modelos()[i], conjunto.modelos()[i].arquivo);
    std::sort(daLoja.begin(), daLoja.end(), [](const Tipo& a, const Tipo& b) {
        const int c = a.nome.trimmed().compare(b.nome.trimmed(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.nome < b.nome;
    });
    retrato->tipos += daLoja;
    retrato->erros = conjunto.erros().mid(errosAntes);
    return retrato;
}
