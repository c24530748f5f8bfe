/*
 * Asks the user for a class in a selection list and stores its record number in ClasseModelePerso.
 * The classes are first copied into a vector, which then serves the painting, the line count and
 * the final choice, so a line number means the same thing throughout. The callbacks share a
 * cursor: the list places it on a row, the painter reads it and the list moves it on. They refer
 * to local variables, so the dialog has to be over before the function returns.
 */
#include "KalPersoBulletinChoix.h"

#include "AjustementTexte.h"

#include "EcnLstSelection.h"
#include "KalClasse.h"
#include "KalPersoBulletin.h"
#include "TableInd.h"
#include "Traduc.h"

#include <QPainter>

#include <vector>

namespace {

// Numero is kept because unnamed records are left out: the third line is not necessarily the third
// record in name order.
struct ClasseModele {
  uint32_t Numero;
  QString Nom;
  bool Personnalisee;
};

// The classes in name order; the reserved record has no name and is left out.
std::vector<ClasseModele> ClassesModeles() {
  std::vector<ClasseModele> classes;
  if (TableClasses == nullptr) return classes;
  GardePosition garde(EmpilerPositionClasses, DepilerPositionClasses);
  PremierEnregistrement(TableClasses, 2);
  while (StatutTable > 0) {
    if (TableClasses->Nom.Longueur > 0)
      classes.push_back({NumeroEnregistrement(TableClasses), TableClasses->Nom.EnQString(), TableClasses->ClassePersonnalisee != 0});
    EnregistrementSuivant(TableClasses, 2);
  }
  return classes;
}

// Leaves the pen as it finds it; a painter that wants a colour sets it before the call.
void Ecrire(TVekStringList* L, const QRect& R, const QString& Texte, Qt::Alignment Alignement, bool Gras) {
  QPainter* p = L->Canvas();
  if (p == nullptr) return;
  QFont f = p->font();
  f.setBold(Gras);
  p->setFont(f);
  EcrireTexteAligne(*p, R.adjusted(3, 0, -2, 0), Alignement | Qt::AlignVCenter | Qt::TextSingleLine, Texte);
}

}  // namespace

bool ChoisirClasseModele() {
  const std::vector<ClasseModele> classes = ClassesModeles();
  int32_t choix = 0;
  std::size_t curseur = 0;  // the row being painted, from 0
  const QString titre = Traduire("KalPersoBulletin", QStringLiteral("Nom"));
  const int32_t resultat = ExecuterListeSelection(
      QPoint(300, 400), Traduire("EcnAffPersoBulletinChoisir", QStringLiteral("Choisir le modèle d'une classe")), QString(),
      [&](TFicheListeSelection& Fiche) {
        TVekSortedStringList* liste = Fiche.ListeSelection;
        liste->Liste()->SetVekOptions(0);
        auto dessinTitre = [titre](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
          if (QPainter* p = L->Canvas()) p->setPen(Qt::black);
          Ecrire(L, R, titre, Qt::AlignHCenter, true);
        };
        auto dessinClasse = [&classes, &curseur](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
          // The cursor equals the number of classes when there is no row to paint.
          if (curseur >= classes.size()) return;
          const ClasseModele& c = classes[curseur];
          if (c.Personnalisee) {
            if (QPainter* p = L->Canvas()) p->setPen(Qt::blue);
          }
          Ecrire(L, R, c.Personnalisee ? c.Nom + QStringLiteral(" (personnalisé)") : c.Nom, Qt::AlignLeft, false);
        };
        liste->AjouterColonne(QStringLiteral("Nom"), 150, dessinTitre, {}, dessinClasse, {}, QString());
        Fiche.NombreLignes = static_cast<int32_t>(classes.size());
        // Turns a grid row into a vector index: with one fixed row, row 1 is index 0. A title row
        // gives a negative number and puts the cursor past the end, which the painter treats as
        // nothing to draw.
        Fiche.SurAccederAuPremierAppelant = [&curseur, &classes](TVekSortedStringList* L, TListCoord Cellule) {
          const int32_t d = Cellule.Y - L->Liste()->FixedRows();
          curseur = d >= 0 ? static_cast<std::size_t>(d) : classes.size();
          return curseur < classes.size();
        };
        // Stops at the number of classes, so further calls cannot run beyond it.
        Fiche.SurAvancerAppelant = [&curseur, &classes](TVekSortedStringList*, TListCoord) {
          if (curseur < classes.size()) ++curseur;
          return curseur < classes.size();
        };
        // Selected lines are numbered from 1, which leaves 0 free to mean no choice.
        Fiche.SurSelectionAppelant = [&choix](TVekSortedStringList* L) {
          choix = L->NombreLignesSelectionnees() > 0 ? static_cast<int32_t>(L->LigneSelectionnee(1)) : 0;
        };
      });
  if (resultat != 1 || choix < 1 || static_cast<std::size_t>(choix) > classes.size()) return false;
  ClasseModelePerso = static_cast<int32_t>(classes[static_cast<std::size_t>(choix) - 1].Numero);
  return true;
}
