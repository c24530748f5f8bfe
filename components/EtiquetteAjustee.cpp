#include "EtiquetteAjustee.h"

#include "AjustementTexte.h"

#include <QFontMetrics>
#include <QEvent>
#include <QLabel>
#include <QVariant>

namespace {

const char* const TexteEntier = "EskolanTexteEntier";
const char* const PoliceEntiere = "EskolanPoliceEntiere";
const char* const TexteAjuste = "EskolanTexteAjuste";
const char* const CoupeEtiquette = "EskolanCoupe";
const char* const AideCoupe = "EskolanAideCoupe";

// Refits its label when a layout gives it another size.
class TSuiviEtiquette : public QObject {
 public:
  explicit TSuiviEtiquette(QLabel* Etiquette) : QObject(Etiquette) { Etiquette->installEventFilter(this); }
  bool eventFilter(QObject* Objet, QEvent* Evenement) override {
    if (Evenement->type() == QEvent::Resize) AjusterEtiquette(static_cast<QLabel*>(Objet));
    return false;
  }
};

}  // namespace

void AjusterEtiquette(QLabel* Etiquette) {
  if (Etiquette == nullptr) return;
  // The text set since the last fitting is the whole text; otherwise the one kept.
  QString texte = Etiquette->text();
  if (texte == Etiquette->property(TexteAjuste).toString() && Etiquette->property(TexteEntier).isValid())
    texte = Etiquette->property(TexteEntier).toString();
  QFont police = Etiquette->property(PoliceEntiere).isValid() ? Etiquette->property(PoliceEntiere).value<QFont>()
                                                               : Etiquette->font();
  Etiquette->setProperty(TexteEntier, texte);
  Etiquette->setProperty(PoliceEntiere, police);
  const QRect zone = Etiquette->contentsRect();
  QString ajuste = texte;
  if (Etiquette->wordWrap()) {
    ajuste = AjusterTexteBloc(police, Etiquette, texte, zone.size());
  } else {
    const QVariant coupe = Etiquette->property(CoupeEtiquette);
    ajuste = AjusterTexteLigne(police, Etiquette, texte, zone.width(),
                               coupe.isValid() ? static_cast<Qt::TextElideMode>(coupe.toInt()) : Qt::ElideRight);
    // A line taller than the box loses the bottom of its letters: lowered too, down to the floor.
    const int plancher = HauteurPlancherPolice(Etiquette);
    int hauteur = HauteurPixelsPolice(police, Etiquette);
    const auto hauteurLigne = [&](const QFont& Police) {
      const QFontMetrics fm(Police, Etiquette);
      return fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop, ajuste).height() - fm.leading();
    };
    while (hauteur > plancher && hauteurLigne(police) > zone.height()) police.setPixelSize(--hauteur);
  }
  Etiquette->setFont(police);
  Etiquette->setProperty(TexteAjuste, ajuste);
  if (ajuste != Etiquette->text()) Etiquette->setText(ajuste);
  // The whole text on hover while it is cut; a hint of the label's own is left alone.
  if (ajuste != texte) {
    Etiquette->setToolTip(texte);
    Etiquette->setProperty(AideCoupe, true);
  } else if (Etiquette->property(AideCoupe).toBool()) {
    Etiquette->setToolTip(QString());
    Etiquette->setProperty(AideCoupe, false);
  }
}

void SuivreEtiquette(QLabel* Etiquette, Qt::TextElideMode Coupe) {
  if (Etiquette == nullptr) return;
  Etiquette->setProperty(CoupeEtiquette, static_cast<int>(Coupe));
  if (Etiquette->findChild<TSuiviEtiquette*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) return;
  new TSuiviEtiquette(Etiquette);
  AjusterEtiquette(Etiquette);
}
