// The cell texts of the resource lists that the screens show and the printing prints: the
// current student's (TableEleves), a class's, the current group's and teacher's.
#pragma once

#include "Dates.h"
#include "KalClasse.h"

#include <QString>

// A day as "dd/MM/yyyy", empty for none.
QString TexteDateEleve(TypeDate d);
// A student is current.
bool EleveCourantValide();
// The names of the current student's groups, read from the table.
QString GroupesDeLEleveCourant();

// The cell texts of the current student.
void TexteEleveNom(QString& Texte);
void TexteElevePrenom(QString& Texte);
// The first names as a list of students shows them, with the text that tells homonyms apart.
void TexteElevePrenomListe(QString& Texte);
void TexteEleveClasse(QString& Texte);
void TexteEleveNaissance(QString& Texte);
void TexteEleveLieuDepartement(QString& Texte);
void TexteEleveLieu(QString& Texte);
void TexteEleveNation(QString& Texte);
void TexteEleveSexe(QString& Texte);
void TexteEleveMajeur(QString& Texte);
void TexteEleveNoNation(QString& Texte);
void TexteEleveDateEntree(QString& Texte);
void TexteEleveDernEtb(QString& Texte);
void TexteEleveEtbPrece(QString& Texte);
void TexteEleveFormation(QString& Texte);
void TexteEleveRedoubl(QString& Texte);
void TexteEleveOptions(QString& Texte);
void TexteEleveGroupes(QString& Texte);
void TexteEleveQualite(QString& Texte);
void TexteEleveStatut(QString& Texte);
void TexteEleveDernForma(QString& Texte);
void TexteEleveDernClasse(QString& Texte);

// A class's level, notation, head teacher, report card and council date of the period shown.
QString TexteClasseNiveau(const TypeClasse& c);
QString TexteClasseNotation(const TypeClasse& c);
QString TexteClasseProfPrincipal(const TypeClasse& c);
QString TexteClasseBulletin(const TypeClasse& c);
QString TexteClasseDateConseil(const TypeClasse& c);
// The classes of the current group's students, and in brackets the classes linked to it.
QString TexteGroupeClasse();
// The current teacher's title.
QString TexteProfCiv();
