#include "data/ArquivoSeguro.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The temporaries not yet concluded or given up, for the exit handler. Never freed: the handler may run
// after the static objects are gone.
struct Pendentes
{
    std::mutex trava;
    std::vector<std::string> caminhos;
};

Pendentes& pendentes()
{
    static Pendentes* const lista = [] {
        auto* nova = new Pendentes;
        std::atexit([] { ArquivoSeguro::removerPendentes(); });
        return nova;
    }();
    return *lista;
}

void registrar(const QString& caminho)
{
    Pendentes& p = pendentes();
    const std::lock_guard trava(p.trava);
    p.caminhos.push_back(QFile::encodeName(caminho).toStdString());
}

void esquecer(const QString& caminho)
{
    Pendentes& p = pendentes();
    const std::lock_guard trava(p.trava);
    const std::string nome = QFile::encodeName(caminho).toStdString();
    p.caminhos.erase(std::remove(p.caminhos.begin(), p.caminhos.end(), nome), p.caminhos.end());
}

// What a new file gets from the user's umask, as any program's new file does. The mask is read, never
// set: setting it, even for a moment, would give its value to the files other threads create meanwhile.
// Without the system's answer the file stays private to the user.
mode_t permissoesNovas()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (estado.open(QIODevice::ReadOnly)) {
        for (const QByteArray& linha : estado.readAll().split('\n')) {
            if (!linha.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mascara = linha.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return 0666 & ~mode_t(mascara);
        }
    }
    return 0600;
}

// Below this, a write that stopped short is put down to the disk being full.
constexpr qint64 kPoucoEspaco = 1024 * 1024;

} // namespace

ArquivoSeguro::ArquivoSeguro(QString destino) : m_destino(std::move(destino)) {}

ArquivoSeguro::~ArquivoSeguro()
{
    descartar();
}

bool ArquivoSeguro::abrir()
{
    descartar();
    m_erro.clear();
    const QFileInfo alvo(m_destino);
    if (alvo.isDir())
        return falhar(QStringLiteral("já existe uma pasta com esse nome"));
    if (alvo.exists() && !alvo.isWritable())
        return falhar(QStringLiteral("o arquivo existente não aceita gravação"));
    QTemporaryFile arquivo(alvo.absolutePath() + QStringLiteral("/.") + alvo.fileName() +
                           QStringLiteral(".XXXXXX"));
    arquivo.setAutoRemove(false);
    if (!arquivo.open())
        return falhar(QStringLiteral("a pasta %1 não aceita gravação").arg(alvo.absolutePath()));
    m_temporario = arquivo.fileName();
    registrar(m_temporario);
    // The temporary is private; the file it becomes keeps the rights of the one it replaces.
    struct stat anterior
    {
    };
    const mode_t modo = ::stat(QFile::encodeName(m_destino).constData(), &anterior) == 0
                            ? anterior.st_mode & 07777
                            : permissoesNovas();
    ::fchmod(arquivo.handle(), modo);
    arquivo.close();
    return true;
}

bool ArquivoSeguro::concluirPdf()
{
    if (m_temporario.isEmpty())
        return false;
    if (!pdfCompleto(m_temporario)) {
        const QStorageInfo disco(QFileInfo(m_temporario).absolutePath());
        return falhar(disco.bytesAvailable() < kPoucoEspaco ? QStringLiteral("não há espaço livre no disco")
                                                            : QStringLiteral("a gravação não chegou ao fim"));
    }
    const QByteArray temporario = QFile::encodeName(m_temporario);
    const int descritor = ::open(temporario.constData(), O_RDONLY | O_CLOEXEC);
    const bool noDisco = descritor >= 0 && ::fsync(descritor) == 0;
    if (descritor >= 0)
        ::close(descritor);
    if (!noDisco)
        return falhar(QStringLiteral("o disco não confirmou a gravação"));
    if (::rename(temporario.constData(), QFile::encodeName(m_destino).constData()) != 0)
        return falhar(QStringLiteral("não foi possível pôr o arquivo no lugar do anterior"));
    esquecer(m_temporario);
    m_temporario.clear();
    return true;
}

void ArquivoSeguro::descartar()
{
    if (m_temporario.isEmpty())
        return;
    QFile::remove(m_temporario);
    esquecer(m_temporario);
    m_temporario.clear();
}

bool ArquivoSeguro::falhar(const QString& motivo)
{
    m_erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(m_destino, motivo);
    descartar();
    return false;
}

bool ArquivoSeguro::pdfCompleto(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly) || f.read(5) != "%PDF-")
        return false;
    const qint64 tamanho = f.size();
    // The file's last lines: "startxref", the table's offset, "%%EOF".
    constexpr qint64 kCauda = 1024;
    if (!f.seek(std::max<qint64>(0, tamanho - kCauda)))
        return false;
    const QByteArray cauda = f.readAll().trimmed();
    const qsizetype marca = cauda.lastIndexOf("startxref");
    if (!cauda.endsWith("%%EOF") || marca < 0)
        return false;
    const qsizetype inicio = marca + qsizetype(sizeof("startxref")) - 1;
    bool ok = false;
    const qint64 tabela = cauda.mid(inicio, cauda.size() - 5 - inicio).trimmed().toLongLong(&ok);
    return ok && tabela > 0 && tabela < tamanho && f.seek(tabela) && f.read(4) == "xref";
}

void ArquivoSeguro::removerPendentes()
{
    Pendentes& p = pendentes();
    const std::lock_guard trava(p.trava);
    for (const std::string& caminho : p.caminhos)
        ::unlink(caminho.c_str());
    p.caminhos.clear();
}
