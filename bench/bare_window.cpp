// The reference for the start-up benchmark: a plain Qt window of the
// program's shape (the same menu, a black 799 x 346 client area, 15 line
// edits, two check boxes, a combo box and a button), built, shown, painted
// once by a grab, and closed. Nothing of the program is linked.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vantrel 0.5 Beta"));
    QMenu *project = window.menuBar()->addMenu(QStringLiteral("Проект"));
    project->addAction(QStringLiteral("Новый"));
    project->addAction(QStringLiteral("Сохранить"));
    project->addAction(QStringLiteral("Загрузить"));
    window.menuBar()->addAction(QStringLiteral("О программе"));
    window.menuBar()->addAction(QStringLiteral("Выход"));

    auto *client = new QWidget(&window);
    client->setFixedSize(799, 346);
    client->setAutoFillBackground(true);
    QPalette black = client->palette();
    black.setColor(QPalette::Window, Qt::black);
    client->setPalette(black);
    window.setCentralWidget(client);

    for (int i = 0; i < 15; ++i) {
        auto *edit = new QLineEdit(QStringLiteral("390/390"), client);
        edit->setGeometry(220 + (i % 5) * 80, 230 + (i / 5) * 20, 70, 13);
    }
    (new QCheckBox(QStringLiteral("Мини карта"), client))->setGeometry(8, 8, 81, 17);
    (new QCheckBox(QStringLiteral("Способности"), client))->setGeometry(8, 32, 89, 17);
    auto *combo = new QComboBox(client);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("Ночные эльфы"), QStringLiteral("Нежить")});
    combo->setGeometry(8, 72, 145, 21);
    (new QPushButton(QStringLiteral("Сохранить jpg"), client))->setGeometry(8, 120, 75, 25);

    window.show();
    const QImage painted = window.grab().toImage();
    std::printf("bare window built, shown and painted in %.1f ms (%dx%d)\n", timer.nsecsElapsed() / 1e6,
                painted.width(), painted.height());
    return 0;
}
