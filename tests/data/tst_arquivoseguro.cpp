// A file written whole or not at all: what the writer left decides whether it takes the target's place.

#include "data/ArquivoSeguro.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A two-page document as the toolkit writes it.
QByteArray pdfInteiro()
{
    QBuffer saida;
    saida.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&saida);
        QPainter p(&pdf);
        p.drawText(100, 100, QStringLiteral("Etiqueta 1"));
        pdf.newPage();
        p.drawRect(100, 100, 2000, 1000);
    }
    return saida.data();
}

void gravar(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(dados), dados.size());
}

QByteArray ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList nomes(const QTemporaryDir& pasta)
{
    return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TstArquivoSeguro : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void concluirPdf_data()
    {
        QTest::addColumn<QByteArray>("escrito");
        QTest::addColumn<bool>("aceito");
        const QByteArray pdf = pdfInteiro();
        const qsizetype n = pdf.size();
        QTest::newRow("inteiro") << pdf << true;
        QTest::newRow("sem o fim") << pdf.left(n - 8) << false;
        QTest::newRow("parado no meio") << pdf.left(n / 2) << false;
        // Bytes lost on the way (a write that failed and then went on): the end is there, misplaced.
        QTest::newRow("sem um trecho do meio") << pdf.left(n / 3) + pdf.mid(n / 3 + 64) << false;
        QTest::newRow("vazio") << QByteArray() << false;
    }
    // The file there before stays until a whole one replaces it, keeping its rights; the folder never
    // keeps the temporary.
    void concluirPdf()
    {
        QFETCH(QByteArray, escrito);
        QFETCH(bool, aceito);
        QTemporaryDir pasta;
        const QString destino = pasta.filePath(QStringLiteral("etiquetas.pdf"));
        gravar(destino, "anterior");
        const auto direitos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(destino, direitos));

        ArquivoSeguro arquivo(destino);
        QVERIFY(arquivo.abrir());
        QCOMPARE(QFileInfo(arquivo.temporario()).absolutePath(), QFileInfo(destino).absolutePath());
        QVERIFY(arquivo.temporario() != destino);
        gravar(arquivo.temporario(), escrito);
        QCOMPARE(arquivo.concluirPdf(), aceito);

        QCOMPARE(ler(destino), aceito ? escrito : QByteArray("anterior"));
        // Owner, group and others (the "user" bits depend on who runs the test).
        QCOMPARE(QFile::permissions(destino) & 0x7077, direitos & 0x7077);
        QCOMPARE(nomes(pasta), QStringList{QStringLiteral("etiquetas.pdf")});
        if (!aceito)
            QVERIFY2(arquivo.erro().startsWith(
                         QStringLiteral("Não foi possível gravar o arquivo %1: ").arg(destino)),
                     qPrintable(arquivo.erro()));
    }

    // A temporary never concluded goes with its object, or with the process when that ends first.
    void temporarioNaoFica()
    {
        QTemporaryDir pasta;
        {
            ArquivoSeguro arquivo(pasta.filePath(QStringLiteral("a.pdf")));
            QVERIFY(arquivo.abrir());
            gravar(arquivo.temporario(), "%PDF-1.4 pela metade");
        }
        QVERIFY(nomes(pasta).isEmpty());

        ArquivoSeguro arquivo(pasta.filePath(QStringLiteral("b.pdf")));
        QVERIFY(arquivo.abrir());
        gravar(arquivo.temporario(), "%PDF-1.4 pela metade");
        ArquivoSeguro::removerPendentes();
        QVERIFY(nomes(pasta).isEmpty());
    }

    // A new target gets the rights the user's mask gives, and finding them out leaves the mask alone:
    // files another thread makes meanwhile (the Zebra send, the toolkit's pool) keep the mask's rights.
    void mascaraDoProcessoIntacta()
    {
        const mode_t anterior = ::umask(027);
        QTemporaryDir pasta;
        std::atomic<bool> parar{false};
        std::atomic<int> criados{0}, abertosDemais{0};
        std::thread outro([&] {
            const QByteArray nome = QFile::encodeName(pasta.filePath(QStringLiteral("outro")));
            while (!parar) {
                const int f = ::open(nome.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
                if (f < 0)
                    continue;
                struct stat dados
                {
                };
                if (::fstat(f, &dados) == 0 && (dados.st_mode & 027) != 0)
                    ++abertosDemais;
                ++criados;
                ::close(f);
                ::unlink(nome.constData());
            }
        });
        const QString destino = pasta.filePath(QStringLiteral("novo.pdf"));
        bool abriu = true;
        QFile::Permissions direitos;
        for (int i = 0; i < 20000 && abriu; ++i) {
            ArquivoSeguro arquivo(destino);
            abriu = arquivo.abrir();
            if (i == 0)
                direitos = QFile::permissions(arquivo.temporario());
        }
        parar = true;
        outro.join();
        ::umask(anterior);
        QVERIFY(abriu);
        QVERIFY(criados > 0);
        QCOMPARE(abertosDemais.load(), 0);
        QCOMPARE(direitos & 0x0077, QFile::ReadGroup);
    }
};

QTEST_MAIN(TstArquivoSeguro)
#include "tst_arquivoseguro.moc"
