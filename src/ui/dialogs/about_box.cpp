/*
 * Builds the whole box in its constructor. The name and version are the fallback values of the
 * settings keys, so no stored setting is read here. The widgets are made without a parent and get
 * one when the layout takes them in.
 */
#include "ui/dialogs/about_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/settings_keys.h"

namespace zunt {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TAboutBox"));
  setWindowTitle(QStringLiteral("About"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(settings::kVersionName.fallback));
  layout->addWidget(new QLabel(QStringLiteral("Galaxy PLUS")));
  layout->addWidget(new QLabel(QStringLiteral("Версия : ") + settings::kVersionText.fallback));
  auto* text = new QPlainTextEdit;
  text->setReadOnly(true);
  text->setPlainText(QStringLiteral("Программа предназначена для тех, \nкто много играет в Galaxy PLUS\n"
                                    "(на Саргоне или МСК).\nОчень может быть, что она им будет полезна."));
  // Centred through the document's default option, as plain text carries no alignment of its own.
  text->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace zunt
