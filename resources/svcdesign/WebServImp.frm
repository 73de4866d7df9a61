object WSDLImporter: TWSDLImporter
  Left = 260
  Top = 180
  BorderStyle = bsDialog
  Caption = 'Web Services Import'
  ClientHeight = 241
  ClientWidth = 441
  HelpContext = 12300
  Position = poScreenCenter
  object PageControl1: TPageControl
    Left = 8
    Top = 8
    Width = 425
    Height = 193
    ActivePage = ImportSheet
    object ImportSheet: TTabSheet
      Caption = 'Import '
      object SourceLabel: TLabel
        Left = 12
        Top = 16
        Caption = '&WSDL or XML Schema Location  (Filename or URL)'
        FocusControl = WSDLSource
      end
      object WSDLSource: TEdit
        Left = 12
        Top = 36
        Width = 313
        OnChange = WSDLSourceChange
      end
      object BrowseButton: TButton
        Left = 332
        Top = 34
        Width = 75
        Action = FileOpen1
      end
    end
    object AdvancedSheet: TTabSheet
      Caption = 'Advanced'
      object DataOptions: TGroupBox
        Left = 12
        Top = 8
        Width = 393
        Height = 65
        Caption = 'Data Options'
        object ImportAsString: TRadioButton
          Left = 12
          Top = 18
          Width = 300
          Caption = 'XML Schema string type as pascal &string'
        end
        object ImportAsWideString: TRadioButton
          Left = 12
          Top = 40
          Width = 300
          Caption = 'XML Schema string type  as pascal &WideString'
          Checked = True
        end
      end
      object BaseClassLabel: TLabel
        Left = 12
        Top = 84
        Caption = '&Base Class'
        FocusControl = Edit1
      end
      object Edit1: TEdit
        Left = 96
        Top = 80
        Width = 161
        Text = 'TRemotable'
        OnExit = Edit1Exit
      end
      object NamespaceOptions: TGroupBox
        Left = 12
        Top = 108
        Width = 393
        Height = 49
        Caption = 'Namespace URI'
        object AutoGenerate: TRadioButton
          Left = 12
          Top = 20
          Width = 150
          Caption = '&Auto Generate'
        end
        object FromWSDL: TRadioButton
          Left = 180
          Top = 20
          Width = 150
          Caption = '&From WSDL'
          Checked = True
        end
      end
    end
  end
  object GenerateButton: TButton
    Left = 196
    Top = 208
    Width = 75
    Height = 25
    Caption = '&Generate'
    Default = True
    Enabled = False
    OnClick = GenerateButtonClick
  end
  object CancelButton: TButton
    Left = 276
    Top = 208
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
  end
  object HelpButton: TButton
    Left = 356
    Top = 208
    Width = 75
    Height = 25
    Caption = '&Help'
    OnClick = HelpButtonClick
  end
  object ActionList1: TActionList
    object FileOpen1: TFileOpen
      Caption = 'Br&owse...'
      Dialog.Filter = 'WSDL Files (*.wsdl)|*.wsdl|XML( *.xml)|*.xml'
      OnAccept = FileOpen1Accept
    end
  end
end
