/*
 * Drives the notes print dialog through its widgets and checks its buttons, its texts and the
 * print record it writes. The tests put the current list, variant, selections and service in
 * globals first and build the form after, because the form takes its state from them. Changes made
 * in the widgets are then read back in ParametresImpressionNotes at the current variant's index,
 * and another index is read to see that it kept its values.
 */
#include "EcnPrNot.h"

#include "EcoleNotes.h"

#include "EcnImprimerAffichage.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class DialogueNotes : public ListesDeNotes {
 protected:
  // Letter of the checked button, a colon, then the letters of the enabled ones: "E:ET" is
  // Extraction checked with Sélection greyed. T also comes out when no button is checked.
  static QString Etat(const TFicheParamImpSimple& f) {
    QString a = f.RadioBtnSelection->isChecked() ? u"S"_s : f.RadioBtnExtraction->isChecked() ? u"E"_s : u"T"_s;
    a += u':';
    if (f.RadioBtnSelection->isEnabled()) a += u'S';
    if (f.RadioBtnExtraction->isEnabled()) a += u'E';
    if (f.RadioBtnTotalite->isEnabled()) a += u'T';
    return a;
  }
};

// The counts of each choice decide the buttons; the texts follow the list.
TEST_F(DialogueNotes, ChoixSelonLaListeEtLesComptes) {
  // The second and third cases differ only in SansDevoirs, which is enough to bring Sélection and
  // Extraction back for S3. The fourth drops the service but keeps ClasseA, so the choice falls to
  // Extraction. In the last, Totalité stays enabled although both print buttons are off.
  struct Cas {
    uint8_t Liste;
    std::vector<uint32_t> Choisis;
    uint32_t Service;
    uint8_t SansDevoirs;  // ImprimerServicesSansDevoir
    const char* Etat;
    const char* Extraction;
    const char* Totalite;
    bool Boutons;
  } cas[] = {
      {3, {ClasseA}, S, 0, "S:SET", "des classes sélectionnées", "de toutes les classes", true},
      {3, {ClasseC}, S3, 0, "T:T", "des classes sélectionnées", "de toutes les classes", true},
      {3, {ClasseC}, S3, 1, "S:SET", "des classes sélectionnées", "de toutes les classes", true},
      {3, {ClasseA}, 0, 0, "E:ET", "des classes sélectionnées", "de toutes les classes", true},
      {2, {Martin}, S, 0, "S:SET", "des professeurs sélectionnés", "de tous les professeurs", true},
      {4, {}, 0, 0, "T:T", "des groupes sélectionnés", "de tous les groupes", false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(::testing::Message() << int(c.Liste) << " " << c.Etat);
    ListeRessourceCourante = c.Liste;
    VarianteNotes = VarianteNotesDeListe(c.Liste, 0);
    // VarianteNotes is the index here, so it has to be worked out from the list first.
    ParametresImpressionNotes.ImprimerServicesSansDevoir[VarianteNotes] = c.SansDevoirs;
    for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
    for (uint32_t r : c.Choisis) AjouterElement(r, DescripteursListesRessources[c.Liste].Selection);
    ServiceCourantSelection = c.Service;
    ChoixDocuments = ChoixSelection;
    TFicheParamImpListeNote f;
    f.show();
    EXPECT_EQ(Etat(f), QString::fromLatin1(c.Etat));
    EXPECT_EQ(f.RadioBtnSelection->text(), u"sélectionnés"_s);
    EXPECT_EQ(f.RadioBtnExtraction->text(), QString::fromUtf8(c.Extraction));
    EXPECT_EQ(f.RadioBtnTotalite->text(), QString::fromUtf8(c.Totalite));
    EXPECT_EQ(f.BtnValider->isEnabled(), c.Boutons);
    EXPECT_EQ(f.BtnPrevoir->isEnabled(), c.Boutons);
    EXPECT_TRUE(f.BtnAnnuler->isEnabled());
    f.close();
  }
  TFicheParamImpListeNote f;
  f.show();
  EXPECT_EQ(f.LabelTitre->text(), u"Liste des Notes"_s);
  EXPECT_EQ(f.GroupBoxChoix->title(), u"Imprimer les notes des services"_s);
  EXPECT_EQ(f.FondDeLigneAlternee->text(), u"Fond de ligne alternée"_s);
  EXPECT_EQ(f.MinColonneDeDevoir->count(), 21);
  EXPECT_FALSE(f.UneParPage->isVisibleTo(&f));
  f.close();
}

// Unticking "Ne pas imprimer les services sans devoirs" hides the form; shown again, it
// counts again and "Sélection" comes back.
TEST_F(DialogueNotes, DecocherLOptionRecompteLesDocuments) {
  for (auto& d : DescripteursListesRessources) ViderEnsemble(d.Selection);
  AjouterElement(ClasseC, DescripteursListesRessources[3].Selection);
  ServiceCourantSelection = S3;
  int montrees = 0;
  QTimer minuterie;
  QString avant, apres;
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    auto* f = qobject_cast<TFicheParamImpListeNote*>(QApplication::activeModalWidget());
    // A tick can fall while the form is hidden between its two showings; it must not count as one.
    if (f == nullptr || !f->isVisible()) return;
    if (++montrees == 1) {
      avant = Etat(*f);
      EXPECT_TRUE(f->NePasImprimerSansNote->isChecked());
      f->NePasImprimerSansNote->click();
    } else {
      apres = Etat(*f);
      f->BtnAnnuler->click();
    }
  });
  minuterie.start(5);
  TFicheParamImpListeNote f;
  EXPECT_EQ(f.Executer(), 2);
  EXPECT_EQ(montrees, 2);
  EXPECT_EQ(avant, u"T:T"_s);
  // The check stays on T; what comes back is that Sélection and Extraction are enabled.
  EXPECT_EQ(apres, u"T:SET"_s);
  EXPECT_EQ(ParametresImpressionNotes.ImprimerServicesSansDevoir[3], 1);
  EXPECT_EQ(AvecServicesSansNote, 1);
}

TEST_F(DialogueNotes, LesReglagesVontAuRecordDeLaVariante) {
  TypeParametresImpressionNotes& r = ParametresImpressionNotes;
  r.MinimumColonnesDevoir[3] = 35;
  TFicheParamImpListeNote f;
  f.show();
  // Out of the list: "30" shown, the record kept until the list changes.
  EXPECT_EQ(f.MinColonneDeDevoir->currentText(), u"30"_s);
  EXPECT_EQ(r.MinimumColonnesDevoir[3], 35);
  f.MinColonneDeDevoir->setCurrentText(u"12"_s);
  EXPECT_EQ(r.MinimumColonnesDevoir[3], 12);
  EXPECT_TRUE(f.FondDeLigneAlternee->isChecked());
  f.FondDeLigneAlternee->click();
  EXPECT_EQ(r.SansFondAlterne[3], 1);
  EXPECT_TRUE(f.BtnPaysage->isChecked());
  // Left and right together must stay under the page's width over 20 (a sum of 245 tenths is
  // kept and 250 refused on a 4960-pixel page): here, one tenth under and at that limit.
  f.BtnPortrait->click();
  EXPECT_EQ(r.Portrait[3], 1);
  const int32_t limite = Imprimante.PageWidth() / 20;
  // Keeps limite - 121, the smallest margin typed below, at one tenth or more, as texte expects no
  // negative number.
  ASSERT_GT(limite, 121);
  auto texte = [](int32_t Dixiemes) { return QString::number(Dixiemes / 10) + u'.' + QString::number(Dixiemes % 10); };
  // On a 4960-pixel page limite is 248: a right margin of 127 makes 247 with the left 120 and is
  // kept, 128 makes 248 and is refused. The third case repeats the first after a refusal, to see
  // that the field takes a good value again.
  struct Cas {
    int32_t Droite;
    bool Gardee;
  } cas[] = {{limite - 1 - 120, true}, {limite - 120, false}, {limite - 121, true}, {limite + 5 - 120, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Droite);
    // The right margin goes to 0 before the left is typed, so 12.0 is not weighed against the
    // previous case's right margin.
    f.MaskEditDroite->setText(u"0"_s);
    f.MaskEditGauche->setText(u"12.0"_s);
    f.MaskEditDroite->setText(texte(c.Droite));
    EXPECT_EQ(f.MaskEditDroite->text(), c.Gardee ? texte(c.Droite) : u"0"_s);
    // A refusal zeroes the edited field and its record, while the left margin keeps its 120.
    EXPECT_EQ(r.MargeDroite[3], c.Gardee ? c.Droite : 0);
    EXPECT_EQ(r.MargeGauche[3], 120);
  }
  // The other variants are untouched.
  EXPECT_EQ(r.MinimumColonnesDevoir[1], 20);
  EXPECT_EQ(r.SansFondAlterne[1], 0);
  f.close();
}

}  // namespace
