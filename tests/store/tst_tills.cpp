#include "store/changewatch.h"
#include "store/database.h"
#include "store/opendatabase.h"
#include "store/orderformstore.h"
#include "store/orderstore.h"
#include "support/testserver.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace qm;

// Several tills on one PostgreSQL database: each worker process is one till storing orders.
namespace {

const QString workerVariable = QStringLiteral("QUILLMENU_TILL_WORKER");
const int ordersPerTill = 1000;
const QDateTime day(QDate(2026, 3, 14), QTime(12, 0));

StoredOrder sampleOrder(int number, int i) {
    StoredOrder order;
    order.number = number;
    order.time = day.addSecs(i % 3600);
    order.total = 10;
    order.paid = 10;
    order.toPay = 10;
    order.telephone = QStringLiteral("13900000000");
    order.customerName = QStringLiteral("张三");
    order.address = QStringLiteral("外卖地址");
    return order;
}

// One till: opens (and, first of all, makes) the schema, then stores its orders one by one, each with
// the number it proposes from today's highest.
int runTill(const QString& url, const QString& till) {
    const std::optional<ServerSetting> server = parseServerUrl(url);
    QString error;
    std::unique_ptr<Database> db = server ? Database::connectServer(*server, &error) : nullptr;
    if (!db || !prepareDatabase(*db, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    db->setTillName(till);
    for (int i = 0; i < ordersPerTill; ++i) {
        const int proposed = todayTotals(*db, day.date()).maxNumber + 1;
        const OrderWriteResult written =
            insertOrder(*db, sampleOrder(proposed, i),
                        {{QStringLiteral("空心菜"), 1, QStringLiteral("份"), 10}}, OrderNumber::Proposed);
        if (!written) {
            std::fprintf(stderr, "%s\n", qPrintable(written.error));
            return 1;
        }
    }
    return 0;
}

QVariant scalar(const Database& db, const QString& sql) {
    QSqlQuery query = db.prepare(sql);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

} // namespace

class TillsTest : public QObject {
    Q_OBJECT

    TestServer* m_server = nullptr;

    std::unique_ptr<Database> openNew(ServerSetting* setting = nullptr) {
        const ServerSetting made = m_server->newDatabase();
        if (setting)
            *setting = made;
        std::unique_ptr<Database> db = Database::connectServer(made);
        if (db && !prepareDatabase(*db))
            return nullptr;
        return db;
    }

private slots:
    void initTestCase() { QM_REQUIRE_TEST_SERVER(m_server); }

    void twoTillsStoreTheSameDay() {
        const ServerSetting setting = m_server->newDatabase();
        QList<QProcess*> tills;
        for (const QString& name : {QStringLiteral("一号机"), QStringLiteral("二号机")}) {
            auto* process = new QProcess(this);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(workerVariable, setting.url() + QLatin1Char('|') + name);
            process->setProcessEnvironment(environment);
            process->setProcessChannelMode(QProcess::ForwardedChannels);
            process->start(QCoreApplication::applicationFilePath(), {});
            tills << process;
        }
        for (QProcess* process : tills) {
            QVERIFY(process->waitForFinished(240000));
            QCOMPARE(process->exitCode(), 0);
        }
        std::unique_ptr<Database> db = Database::connectServer(setting);
        QVERIFY(db);
        const int all = 2 * ordersPerTill;
        QCOMPARE(scalar(*db, QStringLiteral("SELECT count(*) FROM 存单")).toInt(), all);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT count(DISTINCT 编号) FROM 存单")).toInt(), all);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT max(编号) FROM 存单")).toInt(), all);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT count(*) FROM 存单详单")).toInt(), all);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT count(*) FROM 存单 WHERE 收银机 = '一号机'")).toInt(),
                 ordersPerTill);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT sum(单数) FROM 存单汇总")).toInt(), all);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT sum(实付) FROM 存单汇总")).toDouble(), all * 10.0);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT count(*) FROM 客户")).toInt(), 1);
        QCOMPARE(scalar(*db, QStringLiteral("SELECT 订餐次数 FROM 客户")).toInt(), all);
        QCOMPARE(
            scalar(*db, QStringLiteral("SELECT count(*) FROM 记录 WHERE 记录内容 = '数据库版本'")).toInt(),
            1);
    }

    void changeOfAnOrderChangedMeanwhileIsRefused() {
        std::unique_ptr<Database> db = openNew();
        QVERIFY(db);
        const OrderWriteResult stored = insertOrder(*db, sampleOrder(1, 0), {});
        QVERIFY(stored);
        const std::optional<StoredOrder> first = loadOrder(*db, *stored.id);
        QVERIFY(first);
        StoredOrder other = *first;
        other.note = QStringLiteral("另一台改过");
        QVERIFY(changeOrder(*db, *stored.id, other, {}));
        StoredOrder late = *first;
        late.note = QStringLiteral("晚了");
        const OrderWriteResult refused = changeOrder(*db, *stored.id, late, {});
        QVERIFY(!refused);
        QVERIFY2(refused.error.contains(QStringLiteral("已被其他收银机修改")), qPrintable(refused.error));
        QCOMPARE(loadOrder(*db, *stored.id)->note, QStringLiteral("另一台改过"));
    }

    // What another till changes reaches this one within two seconds, told by kind; a till on its own file
    // watches nothing.
    void otherTillsChangesAreSeen_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<SharedData>("kind");
        QTest::newRow("order") << "INSERT INTO 存单 (编号, 时间, 实付) VALUES (7, '2026-03-14 12:00:00', 3)"
                               << SharedData::Orders;
        QTest::newRow("deleted order") << "DELETE FROM 存单" << SharedData::Orders;
        QTest::newRow("dish") << "UPDATE 菜单 SET 价格 = 20 WHERE 代码 = '001'" << SharedData::Dishes;
        QTest::newRow("unit") << "INSERT INTO 单位 (单位名称) VALUES ('斤')" << SharedData::Dishes;
        QTest::newRow("table code") << "INSERT INTO 桌号 (代号, 桌号名称) VALUES ('301', '3楼1桌')"
                                    << SharedData::TableCodes;
        QTest::newRow("shop name") << "INSERT INTO 店名 (店铺名称) VALUES ('新店')" << SharedData::Lists;
        QTest::newRow("discount") << "DELETE FROM 减免 WHERE 减免名称 = '开学优惠'" << SharedData::Lists;
    }
    void otherTillsChangesAreSeen() {
        QFETCH(QString, change);
        QFETCH(SharedData, kind);
        ServerSetting setting;
        std::unique_ptr<Database> db = openNew(&setting);
        QVERIFY(db);
        std::unique_ptr<Database> other = Database::connectServer(setting);
        QVERIFY(other);
        ChangeWatch watch(*db, 100);
        QVERIFY(watch.watching());
        QList<SharedData> seen;
        connect(&watch, &ChangeWatch::changed, this, [&](SharedData what) { seen << what; });
        QTest::qWait(500); // the first reading
        QVERIFY(seen.isEmpty());
        QVERIFY2(other->exec(change), qPrintable(other->lastError()));
        QTRY_VERIFY_WITH_TIMEOUT(seen.contains(kind), 2000);
        QTest::qWait(300);
        QCOMPARE(seen.count(kind), 1);
        QCOMPARE(seen.size(), 1);

        QTemporaryDir dir;
        std::unique_ptr<Database> file = Database::connect(dir.filePath(QStringLiteral("data.db")));
        QVERIFY(file);
        QVERIFY(!ChangeWatch(*file).watching());
    }

    void lostServerIsToldAndTheNextSettleSucceeds() {
        std::unique_ptr<Database> db = openNew();
        QVERIFY(db);
        QVERIFY(insertOrder(*db, sampleOrder(1, 0), {}));
        QVERIFY(m_server->stop());
        const OrderWriteResult lost = insertOrder(*db, sampleOrder(2, 1), {});
        QVERIFY(!lost);
        QVERIFY2(!lost.error.isEmpty(), "the failure has a reason");
        QVERIFY(m_server->start());
        QVERIFY2(insertOrder(*db, sampleOrder(2, 1), {}), qPrintable(db->lastError()));
        QCOMPARE(scalar(*db, QStringLiteral("SELECT count(*) FROM 存单")).toInt(), 2);
    }

    void unreachableServerIsNamed() {
        ServerSetting nowhere;
        nowhere.host = QStringLiteral("127.0.0.1");
        nowhere.port = 1;
        nowhere.database = QStringLiteral("shop");
        nowhere.user = QStringLiteral("till");
        QString error;
        QVERIFY(!Database::connectServer(nowhere, &error));
        QVERIFY2(error.startsWith(
                     QStringLiteral("无法连接数据库服务器 till@127.0.0.1:1/shop：服务器未运行或拒绝连接")),
                 qPrintable(error));
    }

    void serverAddressIsRead_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("described"); // empty: refused
        QTest::newRow("full") << "postgresql://till@10.0.0.5:5433/shop?sslmode=require"
                              << "till@10.0.0.5:5433/shop";
        QTest::newRow("default port") << "postgres://till@server/shop"
                                      << "till@server:5432/shop";
        QTest::newRow("password") << "postgresql://till:secret@server/shop"
                                  << "";
        QTest::newRow("no database") << "postgresql://till@server/"
                                     << "";
        QTest::newRow("no user") << "postgresql://server/shop"
                                 << "";
        QTest::newRow("other scheme") << "mysql://till@server/shop"
                                      << "";
    }
    void serverAddressIsRead() {
        QFETCH(QString, url);
        QFETCH(QString, described);
        const std::optional<ServerSetting> setting = parseServerUrl(url);
        QCOMPARE(setting ? setting->describe() : QString(), described);
        if (setting)
            QCOMPARE(parseServerUrl(setting->url()), setting);
    }
};

int main(int argc, char** argv) {
    const QString worker = qEnvironmentVariable("QUILLMENU_TILL_WORKER");
    QCoreApplication app(argc, argv);
    if (!worker.isEmpty())
        return runTill(worker.section(QLatin1Char('|'), 0, 0), worker.section(QLatin1Char('|'), 1));
    TillsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tills.moc"
