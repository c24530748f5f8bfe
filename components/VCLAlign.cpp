#include "VCLAlign.h"

#include <QFont>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <numeric>

namespace {
constexpr const char* ProprieteAlign = "eskolanAlign";

// Lives on a docked panel: gives it back to its owner when the host it is docked in goes.
class GardeAncrage : public QObject {
 public:
  GardeAncrage(QWidget* Panneau, QWidget* Hote, QWidget* Premier) : QObject(Panneau), Proprietaire(Premier) {
    // A widget sends destroyed() before it frees its children: the panel is still whole here.
    connect(Hote, &QObject::destroyed, this, [this, Panneau](QObject* Parti) {
      // A host inside its owner goes with the owner: the panel is freed with them as before.
      if (Panneau->parent() != Parti || Proprietaire.isNull() || Proprietaire->isAncestorOf(Panneau)) return;
      Panneau->hide();
      Panneau->setParent(Proprietaire);
    });
  }
  QPointer<QWidget> Proprietaire;
};
}  // namespace

void AncrerDansHote(QWidget* Panneau, QWidget* Hote) {
  if (Panneau == nullptr) return;
  // The owner is the widget it was taken from the first time; an older guard gives way.
  QWidget* proprietaire = Panneau->parentWidget();
  for (QObject* o : Panneau->children())
    if (auto* g = dynamic_cast<GardeAncrage*>(o)) {
      if (!g->Proprietaire.isNull() && Panneau->parent() != g->Proprietaire) proprietaire = g->Proprietaire;
      delete g;
    }
  Panneau->setParent(Hote);
  if (Hote != nullptr && proprietaire != nullptr && proprietaire != Hote) new GardeAncrage(Panneau, Hote, proprietaire);
}

void AncrerCreeDansHote(QWidget* Panneau, QWidget* Proprietaire) {
  QWidget* hote = Panneau != nullptr ? Panneau->parentWidget() : nullptr;
  if (hote != nullptr && Proprietaire != nullptr && Proprietaire != hote) new GardeAncrage(Panneau, hote, Proprietaire);
}

void FigerPolice(QWidget* Panneau) {
  if (Panneau == nullptr) return;
  QFont police = Panneau->font();
  police.setResolveMask(QFont::AllPropertiesResolved);
  Panneau->setFont(police);
}

void FixerAlign(QWidget* Controle, TAlign Align) {
  if (!Controle) return;
  Controle->setProperty(ProprieteAlign, static_cast<int>(Align));
}

TAlign AlignDe(const QWidget* Controle) {
  if (!Controle) return alNone;
  const QVariant v = Controle->property(ProprieteAlign);
  const int a = v.isValid() ? v.toInt() : 0;
  return (a >= alNone && a <= alClient) ? static_cast<TAlign>(a) : alNone;
}

void AlignerRectangles(std::vector<ElementAligne>& Elements, const QRect& Zone) {
  int gauche = Zone.x(), haut = Zone.y();
  int droite = Zone.x() + Zone.width(), bas = Zone.y() + Zone.height();
  std::vector<std::size_t> ordre(Elements.size());
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    ordre.clear();
    for (std::size_t i = 0; i < Elements.size(); ++i)
      if (Elements[i].Align == a) ordre.push_back(i);
    // Among controls of one Align the one nearest to its side goes first, as the VCL sorts them.
    std::stable_sort(ordre.begin(), ordre.end(), [&](std::size_t x, std::size_t y) {
      const QRect& rx = Elements[x].Limites;
      const QRect& ry = Elements[y].Limites;
      switch (a) {
        case alTop: return rx.y() < ry.y();
        case alBottom: return rx.y() + rx.height() > ry.y() + ry.height();
        case alLeft: return rx.x() < ry.x();
        case alRight: return rx.x() + rx.width() > ry.x() + ry.width();
        default: return false;
      }
    });
    for (std::size_t i : ordre) {
      QRect& r = Elements[i].Limites;
      const int l = std::max(0, droite - gauche), h = std::max(0, bas - haut);
      switch (a) {
        case alTop: r = QRect(gauche, haut, l, r.height()); haut += r.height(); break;
        case alBottom: r = QRect(gauche, bas - r.height(), l, r.height()); bas -= r.height(); break;
        case alLeft: r = QRect(gauche, haut, r.width(), h); gauche += r.width(); break;
        case alRight: r = QRect(droite - r.width(), haut, r.width(), h); droite -= r.width(); break;
        case alClient: r = QRect(gauche, haut, l, h); break;
        default: break;
      }
    }
  }
}

void AlignerControles(QWidget* Parent, const QRect& Zone) {
  if (!Parent) return;
  std::vector<QWidget*> enfants;
  std::vector<ElementAligne> elements;
  for (QObject* o : Parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // Skipped only when hidden on purpose: a child not yet shown still takes its place.
    if (!w || w->isWindow() || (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))) continue;
    const TAlign a = AlignDe(w);
    if (a == alNone) continue;
    enfants.push_back(w);
    elements.push_back({a, w->geometry()});
  }
  AlignerRectangles(elements, Zone);
  for (std::size_t i = 0; i < enfants.size(); ++i)
    if (enfants[i]->geometry() != elements[i].Limites) enfants[i]->setGeometry(elements[i].Limites);
}
