// The smallest Qt program with the same kinds of controls, for comparing start-up costs.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    auto* label = new QLabel(QStringLiteral("label"), &window);
    auto* edit = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("button"), &window);
    label->move(8, 8);
    edit->move(8, 32);
    button->move(8, 64);
    window.resize(413, 295);
    window.show();
    return app.exec();
}
