/*
 * Runs the period report panel end to end against the test database. Each test seeds a group,
 * users, a printer and statuses, inserts print jobs and fills the panel's two date fields. It then
 * emits the button's click and checks four outcomes: the report forms and previews that came up,
 * the scripted message boxes, the rows and totals, and the lines the run wrote to the scratch
 * folder's log. init builds a fresh folder, fresh tables, a fixed local address, a context and a
 * panel, in that order. cleanup deletes the panel, flushes deferred deletes, fails if a print
 * preview window survived, then tears the rest down in reverse.
 */
#include "AppError.h"
#include "CampoData.h"
#include "Dataset.h"
#include "JanelasDoAgente.h"
#include "LocalAddress.h"
#include "MessageBoxes.h"
#include "PainelRelatorio.h"
#include "ScratchFolder.h"
#include "Skip.h"
#include "TButton2D.h"
#include "TContext.h"
#include "TFrmRelImpPeriodo.h"
#include "TdtmMain.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <memory>

namespace {

// Logged once per listed job each time the report is generated, whether for the preview or for a
// PDF.
const QString bandLine = QStringLiteral("QRBand2BeforePrint do relatório");
// A run writes these to the log in this order; a run that finds no jobs writes all but the last.
const QStringList runLines{"Converteu as datas", "Montou o sql", "Montou os parametros",
                           "abriu a query do relatorio", "testou se o relatorio esta vazio"};

// jsilva (user 5, group 1) prints on printer 1; user 6 is someone else in the same group.
struct Installation {
    // Every test's jobs refer to these rows; status 2 is the cancelled one.
    static void create()
    {
        TestDatabase::exec("insert into grupo values (1, 'Financeiro')");
        TestDatabase::exec("insert into usuario values (5, 'jsilva', '', 1), (6, 'mcosta', '', 1)");
        TestDatabase::exec("insert into impressora values (1, 'HP-Financeiro', 'fila1')");
        TestDatabase::exec(
            "insert into status_impressao values (1, 'Impresso', null), (2, 'Cancelado', 'x')");
    }
    // A negative pages value is stored as null pages, and the default null obs is stored as null.
    // For example, job(103, march(5), -1) inserts a printed job of 5 March 2024 by user 5 on
    // printer 1 with no page count.
    static void job(int code, const QDate& date, int pages, int status = 1, int user = 5, int printer = 1,
                    const QString& document = "Contrato.doc", const QString& obs = {})
    {
        // The station is fixed; the eight values fill :P1 to :P8 in order.
        TestDatabase::exec("insert into impressoes(cod_impressoes, cod_usuario, cod_impressora, "
                           "cod_status_impressao, data_impressao, nome_documento, paginas, estacao, obs) "
                           "values (:P1, :P2, :P3, :P4, :P5, :P6, :P7, 'EST-01', :P8)",
                           {code, user, printer, status, date, document,
                            pages < 0 ? QVariant() : QVariant(pages), obs.isNull() ? QVariant() : obs});
    }
};

QDate march(int day)
{
    return QDate(2024, 3, day);
}

// Gives the job field of each row in the form's order, which is what the expected code lists
// compare against.
QList<int> jobCodes(const TFrmRelImpPeriodo& form)
{
    QList<int> codes;
    for (const ReportRow& row : form.Linhas())
        codes.append(row.job.toInt());
    return codes;
}

// Repeated so that a deferred delete posted while earlier ones are handled, such as a form that
// may go once its preview is deleted, is also done before the test checks.
void processDeferredDeletes()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_Relatorio : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> folder;
    // Records each box the code would show, with its kind and text, instead of opening it.
    std::unique_ptr<ScriptedMessageBoxes> boxes;
    std::unique_ptr<TContext> context;
    // Receives the context through a lambda, so it reads whichever context init made for the
    // current test.
    std::unique_ptr<PainelRelatorio> panel;

    // The report forms the panel's runs opened and that are still there, oldest first.
    QList<TFrmRelImpPeriodo*> forms() const { return panel->findChildren<TFrmRelImpPeriodo*>(); }
    // The latest run's form, or null.
    TFrmRelImpPeriodo* latest() const { return forms().isEmpty() ? nullptr : forms().last(); }

    // The click is emitted directly and the run finishes before the emit returns; the tests check
    // boxes, forms and log right after, without waiting.
    void run(const QString& start, const QString& end)
    {
        panel->edtDataIni->setText(start);
        panel->edtDataFim->setText(end);
        Q_EMIT panel->Button2D3->clicked();
    }

    // Counts across every generation so far: four jobs give 4 after the preview and 8 after a PDF
    // as well.
    int bandLines() const { return int(folder->logMessages().count(bandLine)); }

private Q_SLOTS:
    void initTestCase()
    {
        // Closing the last preview or form in a test must not end the application.
        QApplication::setQuitOnLastWindowClosed(false);
        // Connected once for all tests; an unreachable database stops the process here.
        TestDatabase::connect();
    }
    void cleanupTestCase() { TestDatabase::disconnect(); }

    void init()
    {
        folder = std::make_unique<ScratchFolder>();
        folder->installPicture("CorvelLane_Rel.bmp");
        // Tables are emptied before the fixed rows go in, so codes 1, 5 and 6 never collide with
        // an earlier test's rows.
        TestDatabase::clearTables();
        Installation::create();
        // Set before the context is made, and reset in cleanup only after the context is gone.
        LocalAddress::setForTesting("10.1.2.3");
        context =
            std::make_unique<TContext>(TestDatabase::dataModule().dbCorvelLane, folder->path(), "jsilva");
        QFile::remove(folder->path() + "Log.txt"); // the context's own lines are not the report's
        boxes = std::make_unique<ScriptedMessageBoxes>();
        panel = std::make_unique<PainelRelatorio>(TestDatabase::dataModule().dbCorvelLane,
                                                  [this] { return context.get(); });
    }

    void cleanup()
    {
        panel.reset(); // the report forms it owns, and their previews, go with it
        // Closed previews may be only scheduled for deletion, so deferred deletes run before the
        // windows are checked.
        processDeferredDeletes();
        for (const QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<const QPrintPreviewDialog*>(window), "a preview outlived its form");
        // Torn down in reverse order of creation, the folder last since the others may write into
        // it.
        boxes.reset();
        context.reset();
        LocalAddress::resetForTesting();
        folder.reset();
    }

    // Which jobs a run lists: the user's own, both ends of the range included, newest code first, and
    // only jobs whose printer, status and the user's group all have their rows.
    void listedJobs_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("dropGroup");
        QTest::addColumn<QList<int>>("codes");

        QTest::newRow("range, ends included") << "04/03/2024"
                                              << "06/03/2024" << false << QList<int>{104, 103, 102, 101};
        QTest::newRow("same day") << "05/03/2024"
                                  << "05/03/2024" << false << QList<int>{103, 102};
        // The start after the end makes an empty range, not a swapped one.
        QTest::newRow("start later than end") << "06/03/2024"
                                              << "04/03/2024" << false << QList<int>{};
        QTest::newRow("nothing in the range") << "01/01/2024"
                                              << "31/01/2024" << false << QList<int>{};
        // The group row is deleted after the jobs are inserted; the listing needs it, so nothing
        // is listed.
        QTest::newRow("the user's group row is missing") << "04/03/2024"
                                                         << "06/03/2024" << true << QList<int>{};
    }
    void listedJobs()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, dropGroup);
        QFETCH(QList<int>, codes);

        // Jobs 101 to 104 fall on 4 to 6 March; 102 is cancelled and 103 has no page count.
        Installation::job(101, march(4), 3);
        Installation::job(102, march(5), 7, 2);
        Installation::job(103, march(5), -1);
        Installation::job(104, march(6), 2);
        // The others test each exclusion. For example, on 5 March alone only 103 and 102 are
        // listed: 105 and 106 lack their rows and 107 belongs to user 6.
        Installation::job(100, march(3), 1);           // the day before the range
        Installation::job(105, march(5), 1, 1, 5, 99); // printer 99 has no row
        Installation::job(106, march(5), 1, 9);        // status 9 has no row
        Installation::job(107, march(5), 1, 1, 6);     // someone else's job
        if (dropGroup)
            TestDatabase::exec("delete from grupo");

        run(start, end);

        QStringList expectedLog = runLines;
        // An empty result shows one information box, opens no form and skips the last run line.
        if (codes.isEmpty()) {
            expectedLog.removeLast();
            QCOMPARE(boxes->shown().size(), 1);
            QCOMPARE(boxes->shown().at(0).kind, MessageBoxes::Kind::Information);
            QCOMPARE(boxes->shown().at(0).text, QStringLiteral("Não há impressões no intervalo informado"));
            QVERIFY(forms().isEmpty());
        } else {
            // On failure the message lists every text shown, joined with bars.
            QVERIFY2(boxes->shown().isEmpty(), qPrintable(boxes->texts().join('|')));
            QCOMPARE(forms().size(), 1);
            QCOMPARE(jobCodes(*latest()), codes);
            // Only the preview is shown; the form itself stays hidden.
            QVERIFY(latest()->Previa() && latest()->Previa()->isVisible());
            QVERIFY(!latest()->isVisible());
            // The band lines come after the run lines, one per listed job.
            for (qsizetype i = 0; i < codes.size(); ++i) // the preview's generation
                expectedLog.append(bandLine);
        }
        QCOMPARE(folder->logMessages(), expectedLog);
    }

    // The total sums the pages of every listed job whatever its status (empty pages count 0), and each
    // generation starts again from 0 and logs one band line per job.
    void totalAndGenerations()
    {
        Installation::job(101, march(4), 3);
        Installation::job(102, march(5), 7, 2);
        Installation::job(103, march(5), -1);
        Installation::job(104, march(6), 2);

        run("04/03/2024", "06/03/2024");
        QVERIFY(latest());
        TFrmRelImpPeriodo& form = *latest();
        // The total is 3 + 7 + 0 + 2 = 12: cancelled job 102 counts, and 103's null pages count 0.
        QCOMPARE(form.QRLabel11, QStringLiteral("12"));
        QCOMPARE(form.TotalPaginas, 0);
        QCOMPARE(bandLines(), 4);
        // The title is a list of runs, with the user name and both dates marked bold.
        QCOMPARE(form.RichEdit1, (QList<TitleRun>{{"Impressões efetuadas pelo usuário ", false},
                                                  {"jsilva", true},
                                                  {" no intervalo entre ", false},
                                                  {"04/03/2024", true},
                                                  {" e ", false},
                                                  {"06/03/2024", true},
                                                  {".", false}}));

        const QString pdf = folder->path() + "relatorio.pdf";
        // The call returns the page count: one page for these four jobs.
        QCOMPARE(form.GeraPdf(pdf), 1);
        QCOMPARE(form.QRLabel11, QStringLiteral("12"));
        // The second generation adds four more band lines, and the label still reads 12, so the
        // total is not counted twice.
        QCOMPARE(bandLines(), 8);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // The report binds to its fields by name: a result that lacks one, or has it of another kind, is an
    // error rather than a report with holes.
    void reportFieldsMustMatchTheirTypes()
    {
        Dataset query(TestDatabase::dataModule().dbCorvelLane);
        query.setFields(ReportRow::fields);
        // Every field is present, but COD_IMPRESSOES comes back as text, which the report's field
        // list does not accept.
        query.setSql("select 'x' as COD_IMPRESSOES, current_date as data_impressao, '' as nome_grupo, "
                     "'' as estacao, '' as nome_documento, 1 as paginas, '' as nome_status, "
                     "'' as nome_impressora, 1 as cod_status_impressao, '' as obs");
        QVERIFY_THROWS_EXCEPTION(AppError, query.open());
        // A result with only one of the report's fields fails as well.
        query.setSql("select 1 as COD_IMPRESSOES");
        QVERIFY_THROWS_EXCEPTION(AppError, query.open());
    }

    void documentNameIsCutTo80()
    {
        QString name;
        // The loop builds 100 characters as the digits 0 to 9 repeated; the listed name must be
        // the first 80 of them.
        for (int i = 0; name.size() < 100; ++i)
            name += QString::number(i % 10);
        Installation::job(101, march(4), 1, 1, 5, 1, name);

        run("04/03/2024", "04/03/2024");
        QVERIFY(latest());
        QCOMPARE(latest()->Linhas().at(0).document, name.left(80));
    }

    // A date that is no date stops the run before the query: its field's error, the focus in that field,
    // nothing logged.
    void invalidDates_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("focused");

        QTest::newRow("blanks in the start day") << "  /03/2024"
                                                 << "06/03/2024"
                                                 << "Data Inicial Inválida."
                                                 << "edtDataIni";
        // Both dates are invalid, yet only the start's error shows, so the start is checked first.
        QTest::newRow("start no date at all") << "ontem"
                                              << "xx"
                                              << "Data Inicial Inválida."
                                              << "edtDataIni";
        // 31 February does not exist, though the text has the right shape.
        QTest::newRow("end day that does not exist") << "04/03/2024"
                                                     << "31/02/2024"
                                                     << "Data Final Inválida."
                                                     << "edtDataFim";
        QTest::newRow("end empty") << "04/03/2024"
                                   << ""
                                   << "Data Final Inválida."
                                   << "edtDataFim";
    }
    void invalidDates()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, error);
        QFETCH(QString, focused);

        // A job lies in every valid range used, so an empty report cannot stand in for the date
        // error.
        Installation::job(101, march(4), 1);
        // The panel must be the active window for QApplication::focusWidget to report where the
        // run put the focus.
        panel->show();
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
        // Starting on the button shows that the run itself moved the focus to the bad field.
        panel->Button2D3->setFocus(); // the focus starts elsewhere
        run(start, end);

        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(boxes->shown().at(0).kind, MessageBoxes::Kind::ApplicationError);
        QCOMPARE(boxes->shown().at(0).text, error);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // Not even the first run line is logged: the run stops before it converts the dates.
        QCOMPARE(folder->logMessages(), QStringList());
        QVERIFY(forms().isEmpty());
    }

    // Each run opens a preview of its own. A close request to a form whose preview is open waits for
    // the preview; a show step that closes every window takes the previews and then the forms.
    void previewsAndForms()
    {
        Installation::job(101, march(4), 1);
        Installation::job(102, march(5), 1);

        // Each run opens its own form; the second does not reuse the first.
        run("04/03/2024", "04/03/2024");
        QPointer<TFrmRelImpPeriodo> first = latest();
        run("05/03/2024", "05/03/2024");
        QPointer<TFrmRelImpPeriodo> second = latest();
        QVERIFY(first && second && first != second);
        QPointer<QPrintPreviewDialog> firstPreview = first->Previa();
        QVERIFY(firstPreview && firstPreview->isVisible() && second->Previa()->isVisible());
        QCOMPARE(jobCodes(*first), QList<int>{101}); // the second run did not change the first report
        QCOMPARE(jobCodes(*second), QList<int>{102});

        // The close request is held while this form's preview is open, so deferred deletes leave
        // the form in place.
        second->close();
        processDeferredDeletes();
        QVERIFY2(second, "freed while its preview was open");
        QVERIFY(second->Previa()->isVisible());
        // Closing the preview lets the held close go ahead, and the form is freed.
        second->Previa()->close();
        processDeferredDeletes();
        QVERIFY2(!second, "not freed once its preview closed");

        // The first preview closes without a request to its form: the form stays until one comes.
        firstPreview->close();
        processDeferredDeletes();
        QVERIFY(!firstPreview);
        QVERIFY(first);
        // With no preview left open, this call ends the first form once deferred deletes run.
        JanelasDoAgente::FechaTodasExceto(nullptr);
        processDeferredDeletes();
        QVERIFY(!first);
    }

    void missingLogoIsReportedAndTheReportGoesOn()
    {
        // The logo was installed by init; without it the run reports an error and still builds the
        // report.
        QFile::remove(folder->path() + "Imagens/CorvelLane_Rel.bmp");
        Installation::job(101, march(4), 5);

        run("04/03/2024", "04/03/2024");
        QCOMPARE(boxes->shown().size(), 1);
        QCOMPARE(boxes->shown().at(0).kind, MessageBoxes::Kind::ApplicationError);
        QVERIFY(boxes->shown().at(0).text.contains("CorvelLane_Rel.bmp"));
        // The picture is empty, yet the preview shows and the total still counts the job's 5
        // pages.
        QVERIFY(latest() && latest()->qriRelatorio.isNull());
        QVERIFY(latest()->Previa()->isVisible());
        QCOMPARE(latest()->QRLabel11, QStringLiteral("5"));
    }

    // Sixty jobs over four pages; the PDF stays in the build folder for a reviewer to look at.
    void pdfOfSixtyJobs()
    {
        int total = 0;
        for (int i = 1; i <= 60; ++i) {
            // Every seventh job has null pages, counting 0. The total is therefore 1830 for 1 to
            // 60 less 252 for 7, 14 and on to 56, which gives 1578.
            const int pages = i % 7 == 0 ? -1 : i;
            total += std::max(pages, 0);
            QString document = QStringLiteral("Documento %1.docx").arg(i);
            // Every fifth job gets a name too long for its cell.
            if (i % 5 == 0)
                document = QStringLiteral("Relatório trimestral de despesas operacionais do departamento "
                                          "financeiro, versão final revisada %1.xlsx")
                               .arg(i);
            // Days run 1 to 28, all in March; every fourth job is cancelled and every third has a
            // note. Job 1028, for example, falls on 1 March, is cancelled, has null pages and no
            // note.
            Installation::job(1000 + i, march(1 + i % 28), pages, i % 4 == 0 ? 2 : 1, 5, 1, document,
                              i % 3 == 0 ? QStringLiteral("Observação do job %1").arg(i) : QString());
        }
        run("01/03/2024", "31/03/2024");
        QVERIFY(latest());

        // The PDF is written into the build folder named by the environment, so it survives the
        // test.
        const QString pdf = qEnvironmentVariable("CORVELLANE_BINARY_DIR") + "/relatorio-60.pdf";
        QCOMPARE(latest()->GeraPdf(pdf), 4);
        QCOMPARE(latest()->QRLabel11, QString::number(total));

        // The page count and the total are already checked; only the text checks need the tool.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            CORVELLANE_SKIP("pdftotext is not installed (poppler-utils)");
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY2(pdftotext.waitForFinished(30000), "pdftotext did not finish");
        QVERIFY2(pdftotext.exitStatus() == QProcess::NormalExit && pdftotext.exitCode() == 0,
                 qPrintable("pdftotext rejected the PDF: " +
                            QString::fromLocal8Bit(pdftotext.readAllStandardError())));
        // Pages are split at form feeds; empty pieces, such as one after the last form feed, are
        // dropped.
        const QStringList pages =
            QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 4);
        for (const QString& page : pages) {
            // Column headings and the notes label repeat on every page; the title is only on the
            // first.
            QVERIFY(page.contains("Páginas"));
            QVERIFY(page.contains("Observações:"));
        }
        QVERIFY(
            pages.at(0).contains("Impressões efetuadas pelo usuário jsilva no intervalo entre 01/03/2024"));
        // The title is absent from the second page, so it is printed once and not repeated per
        // page.
        QVERIFY(!pages.at(1).contains("Impressões efetuadas"));
        // The total line is on the last page, with any spacing between its label and the number.
        QVERIFY(pages.last().contains(
            QRegularExpression("Total de páginas Impressas\\.\\.\\.:\\s+" + QString::number(total))));
        // A document name too long for its cell ends in "…" on its one line.
        QVERIFY(pages.first().contains("Relatório trimestral de despesas"));
        QVERIFY(pages.first().contains("…"));
        // The first page holds the newest codes, 1060 down, including long names; "revisada" lies
        // only in the part cut off.
        QVERIFY(!pages.first().contains("revisada"));
        // Newest job code first: 1060 opens the first page, 1001 closes the last.
        QVERIFY(pages.first().indexOf("1060") < pages.first().indexOf("1059"));
        QVERIFY(pages.last().contains("1001"));
    }
};

QTEST_MAIN(tst_Relatorio)
#include "tst_Relatorio.moc"
