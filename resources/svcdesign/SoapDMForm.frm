object SoapDMForm: TSoapDMForm
  Left = 300
  Top = 200
  BorderStyle = bsDialog
  Caption = 'Soap Data Module Wizard'
  ClientHeight = 97
  ClientWidth = 305
  HelpContext = 12201
  Position = poScreenCenter
  object Label1: TLabel
    Left = 8
    Top = 16
    Width = 69
    Height = 13
    Caption = 'Module Name:'
    FocusControl = Edit1
  end
  object Edit1: TEdit
    Left = 88
    Top = 12
    Width = 209
    Height = 21
  end
  object Button1: TButton
    Left = 64
    Top = 60
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 144
    Top = 60
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    OnClick = Button2Click
  end
  object bmHelp: TButton
    Left = 224
    Top = 60
    Width = 75
    Height = 25
    Caption = '&Help'
    OnClick = bmHelpClick
  end
end
