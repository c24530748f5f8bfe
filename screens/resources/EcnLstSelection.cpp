#include "EcnLstSelection.h"

#include "EcnInactivite.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int HauteurLigne = 19;
constexpr int HauteurBoutons = 36;

}  // namespace

TFicheListeSelection::TFicheListeSelection(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FicheListeSelection"));
  resize(341, 345);
  MemoCommentaire = new QPlainTextEdit(this);
  MemoCommentaire->setReadOnly(true);
  ListeSelection = new TVekSortedStringList(this);
  ListeSelection->Liste()->SetFixedCols(0);
  ListeSelection->Liste()->SetDefaultRowHeight(HauteurLigne);
  PanelBoutons = new QWidget(this);
  BtnValider = new QPushButton(QStringLiteral("Valider"), PanelBoutons);
  BtnAnnuler = new QPushButton(QStringLiteral("Annuler"), PanelBoutons);
  for (QPushButton* b : {BtnValider, BtnAnnuler}) b->setAutoDefault(false);
  connect(BtnValider, &QPushButton::clicked, this, [this] {
    if (SurValidation) SurValidation();
    done(1);
  });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { done(2); });
  ListeSelection->SurSelection = [this](TVekSortedStringList*) { ListeSelectionSurSelection(); };
  ListeSelectionSurSelection();
}

void TFicheListeSelection::ListeSelectionSurSelection() {
  const bool choisie = ListeSelection->NombreLignesSelectionnees() > 0;
  BtnValider->setEnabled(choisie);
  if (choisie) {
    BtnValider->setDefault(true);
    BtnValider->setFocus();
  }
  if (SurSelectionAppelant) SurSelectionAppelant(ListeSelection);
}

void TFicheListeSelection::DisposerListeSelection(const QPoint& Point, const QString& Commentaire) {
  TVekStringList* liste = ListeSelection->Liste();
  const bool creation = (liste->VekOptions() & AvecCreation) != 0;
  liste->SetFixedRows(1);
  ListeSelection->FixerNombreLignes(NombreLignes + (creation ? 1 : 0), 0);
  if (creation) liste->SetFixedRows(2);
  const int fixes = creation ? 2 : 1;
  const int visibles = std::clamp(NombreLignes, 5, 10);
  int hauteur = (fixes + visibles) * (HauteurLigne + 1) + 4 + HauteurBoutons + 26;
  int hauteurMemo = 0;
  if (!Commentaire.isEmpty()) {
    MemoCommentaire->setPlainText(u' ' + Commentaire);
    const int lignes = static_cast<int>(Commentaire.count(u'\n')) + 1;
    hauteurMemo = (QFontMetrics(MemoCommentaire->font()).height() + 1) * lignes + 5;
    hauteur += hauteurMemo;
  }
  MemoCommentaire->setVisible(hauteurMemo > 0);
  int totale = 6;
  for (int32_t c = 0; c < liste->ColCount(); ++c) totale += liste->ColWidths(c);
  const int largeur = totale >= 154 ? totale : 160;
  setFixedSize(largeur, hauteur);
  move(Point);
  MemoCommentaire->setGeometry(0, 0, largeur, hauteurMemo);
  ListeSelection->setGeometry(0, hauteurMemo, largeur, hauteur - hauteurMemo - HauteurBoutons);
  PanelBoutons->setGeometry(0, hauteur - HauteurBoutons, largeur, HauteurBoutons);
  const int demi = largeur / 2 - 3;
  BtnValider->setGeometry(2, 5, demi, 25);
  BtnAnnuler->setGeometry(largeur / 2 + 1, 5, demi, 25);
}

int32_t ExecuterListeSelection(const QPoint& Point, const QString& Titre, const QString& Commentaire,
                               const TPreparationListeSelection& Preparation, const std::function<void()>& Validation) {
  if (!Preparation) return 2;
  if (FicheListeSelection != nullptr && AnnulerLiberationFiche(FicheListeSelection)) delete FicheListeSelection;
  FicheListeSelection = new TFicheListeSelection;
  TFicheListeSelection& fiche = *FicheListeSelection;
  fiche.setWindowTitle(Titre);
  Preparation(fiche);
  TVekStringList* liste = fiche.ListeSelection->Liste();
  liste->SetVekOptions(static_cast<TVekOptions>((liste->VekOptions() & ~AvecMultiSelec) | AvecModification));
  fiche.DisposerListeSelection(Point, Commentaire);
  if (Validation) fiche.SurValidation = Validation;
  fiche.ListeSelectionSurSelection();
  fiche.ListeSelection->setFocus();
  const int resultat = fiche.exec();
  LibererFicheDifferee(FicheListeSelection, &FicheListeSelection);
  return resultat == 1 ? 1 : 2;
}

int32_t ChoisirLigneListeSelection(const QPoint& Point, const QString& Titre,
                                   const std::vector<std::pair<QString, int32_t>>& Colonnes,
                                   const std::vector<QStringList>& Lignes) {
  int32_t choix = 0;
  const int32_t resultat = ExecuterListeSelection(Point, Titre, QString(), [&](TFicheListeSelection& Fiche) {
    TVekSortedStringList* liste = Fiche.ListeSelection;
    liste->Liste()->SetVekOptions(0);
    for (std::size_t c = 0; c < Colonnes.size(); ++c) {
      const QString titre = Colonnes[c].first;
      auto dessinTitre = [titre](TVekStringList* L, int32_t, int32_t, QRect& R, TListVekDrawState) {
        QPainter* p = L->Canvas();
        if (p == nullptr) return;
        QFont f = p->font();
        f.setBold(true);
        p->setFont(f);
        p->setPen(Qt::black);
        p->drawText(R, Qt::AlignCenter, titre);
      };
      auto dessinDonnee = [&Lignes, c](TVekStringList* L, int32_t, int32_t ARow, QRect& R, TListVekDrawState Etat) {
        QPainter* p = L->Canvas();
        const int32_t i = ARow - L->FixedRows();
        if (p == nullptr || i < 0 || i >= static_cast<int32_t>(Lignes.size())) return;
        const bool choisie = (Etat & gdSelected) != 0;
        p->fillRect(R, choisie ? QColor(0, 0, 128) : QColor(Qt::white));
        p->setPen(choisie ? Qt::white : Qt::black);
        const QStringList& ligne = Lignes[static_cast<std::size_t>(i)];
        p->drawText(R.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    c < static_cast<std::size_t>(ligne.size()) ? ligne[static_cast<qsizetype>(c)] : QString());
      };
      liste->AjouterColonne(titre, Colonnes[c].second, dessinTitre, {}, dessinDonnee, {}, QString());
    }
    Fiche.NombreLignes = static_cast<int32_t>(Lignes.size());
    Fiche.SurSelectionAppelant = [&choix](TVekSortedStringList* L) {
      choix = L->NombreLignesSelectionnees() > 0 ? static_cast<int32_t>(L->LigneSelectionnee(1)) : 0;
    };
  });
  return resultat == 1 ? choix : 0;
}
